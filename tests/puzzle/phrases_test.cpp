// Tests of phrases.
#include <gtest/gtest.h>
