// Replaced by the stream classes.
