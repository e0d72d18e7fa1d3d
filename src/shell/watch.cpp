// The watch points, empty until a watcher sets them.
#include "shell/watch.h"

watch_points watching{};
