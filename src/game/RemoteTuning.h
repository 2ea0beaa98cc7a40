#pragma once
// The game's tuning by remote configuration at each start: the quest table
// and quest amounts, the product prices, and the switches the screens read
// later, each read once so that a new player's values are pinned.
namespace qel {

class QelGameSave;

class RemoteTuning {
public:
    // newUserRead: the reads pin the values for a new player.
    static void Apply(const QelGameSave& save, bool newUserRead);
};

}  // namespace qel
