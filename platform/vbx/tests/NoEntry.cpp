// A loadable module that is not a control module: it lacks the entry point.
extern "C" __attribute__((visibility("default"))) int NotAControl() { return 1; }
