// A service header: what a chart must never reach.
