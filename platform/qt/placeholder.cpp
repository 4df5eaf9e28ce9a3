// Replaced by the Qt half of the layer.
