// Returns 0 and neither reads nor changes any state.
int HelixHeadlessPlaceholder() { return 0; }
