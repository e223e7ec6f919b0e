#pragma once
// The ad service as the day state reaches it. The service registers itself here when it wakes
// and stays for the whole run; without one every ad call is skipped.

#include "engine/core/Object.h"

namespace Services {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    /// The live ad service, or none.
    static inline engine::Ref<IAdsManager> instance;

    /// Shows the banner when the placement table says so, otherwise hides it.
    virtual void ShowBanner() = 0;
};

}  // namespace Services
