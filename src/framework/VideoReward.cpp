/*
 * Takes a dying offer off the live managers' lists, by address.
 */
#include "framework/VideoReward.h"

#include "framework/VideoRewardManager.h"

namespace pryl {

VideoReward::~VideoReward() { VideoRewardManager::ForgetEverywhere(*this); }

}  // namespace pryl
