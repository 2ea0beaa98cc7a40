#pragma once
// Puts every achievement of the game at its last stage: the save's marks at
// the highest threshold of the tables, then measured. For tests that compare
// income over a stretch of play: no stage rises while they measure, so the
// rates change only through what the test does.
namespace qel {
class QelGame;
}

namespace testsupport {

void CompleteAchievements(qel::QelGame& game);

}  // namespace testsupport
