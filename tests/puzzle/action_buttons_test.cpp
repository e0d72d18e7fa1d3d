// Tests of action buttons.
#include <gtest/gtest.h>
