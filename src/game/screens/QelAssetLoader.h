#pragma once
// The game scene's asset-bundle loader; it adds nothing to the framework's.
#include "widgets/AssetBundleLoader.h"

namespace qel::display {

class QelAssetLoader : public pryl::AssetBundleLoader {};

}  // namespace qel::display
