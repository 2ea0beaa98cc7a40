#pragma once
// The game's application object: the framework's start-up and frame loop
// over the game's save, with the game model QelGame and the root screen
// model QelGameContext.
//
// Saving waits while offline income is pending (the save on disk keeps the
// time from before the absence, so a kill before the payout computes the
// absence again); promotions wait until the tutorial is finished.
#include <memory>
#include <string>

#include "framework/PrylMainGame.h"
#include "game/QelGameSave.h"

extern template class pryl::PrylMain<qel::QelGameSave>;

namespace qel {

class QelGame;

class QelMain : public pryl::PrylMain<QelGameSave> {
public:
    bool IsReadyForSave() const override;
    bool IsReadyForPromotion() const override;
    bool IsReadyForInfoPopups() const override;
    // The design table's record of the id, or null.
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string& id) override;
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
    // The gems and the last login, for this game's save slot on the network.
    engine::OrderedMap<std::string, std::string> GetVeskHubMetaData() override;

    void OnInitGameModel() override;
    void OnInitGameContext() override;

    // The game model, or null before the first load.
    std::shared_ptr<QelGame> GameModel() const;
};

}  // namespace qel
