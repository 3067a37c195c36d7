// GoogleTest's own main, after the start marker (started_marker.h).
#include <gtest/gtest.h>

#include "started_marker.h"

int main(int argc, char* argv[])
{
    MarkStarted();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
