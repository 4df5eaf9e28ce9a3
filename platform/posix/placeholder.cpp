// Replaced by the file calls.
