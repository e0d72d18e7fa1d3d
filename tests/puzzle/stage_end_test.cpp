// Tests of stage end.
#include <gtest/gtest.h>
