/*
 * Takes the device profile's mobile flag as the platform test.
 */
#include "game/ads/AdsCommon.h"

#include "engine/platform/DeviceProfile.h"

namespace ads {

bool onAndroid() { return engine::DeviceProfile::current().mobile; }

}  // namespace ads
