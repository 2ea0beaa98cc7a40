// The test programs' main: the services the framework reaches above it are
// registered once, as the host program does at start-up.
#include <gtest/gtest.h>

#include "widgets/PrylServices.h"

int main(int argc, char** argv) {
    pryl::PrylServices::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
