// The game in play and the settings of the main loop.
