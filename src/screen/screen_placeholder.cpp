// The screen model.
