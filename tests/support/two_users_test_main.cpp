#include "player_process.h"

#include <gtest/gtest.h>

// These tests meet the score file as a player and a neighbour, two users, which takes root's
// rights; anyone else runs them as root of a user namespace.
int main(int argc, char** argv) {
    PlayerProcess::RunAgainAsRootOfUserNamespace(argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
