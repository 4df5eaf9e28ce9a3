// Replaced by the resource calls.
