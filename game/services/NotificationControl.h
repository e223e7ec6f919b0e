#pragma once
// Each time its scene starts: asks now and then for the notification permission, cancels every
// notification scheduled before and, 2 s (game time) later, schedules a fresh series of
// re-engagement notifications: up to two for later today and 27 over the next 60 days, each at
// a fixed time of day with a title and a text drawn at random from the two lists.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/platform/DateTime.h"

namespace Services {

/// The notification texts: entry i of `txtTitle` belongs to entry i of `txtDes`. Both need an
/// entry and the same length.
struct NotificationTexts {
    std::vector<std::string> txtTitle;
    std::vector<std::string> txtDes;

    template <class F>
    void Fields(F& f) {
        f("txtTitle", txtTitle);
        f("txtDes", txtDes);
    }
    void AfterFields(engine::FieldReader& r) {
        if (txtTitle.empty() || txtDes.empty()) r.Invalid("txtTitle", "the title and text lists need an entry each");
        else if (txtTitle.size() != txtDes.size()) r.Invalid("txtDes", "the text list is not as long as the title list");
    }
};

class NotificationControl : public engine::Component {
public:
    std::vector<std::string> txtDes;
    std::vector<std::string> txtTitle;

    void Start() override;
    /// Schedules the series from now (see the table in the source).
    void PushNotification();
    void PusNoti(const std::string& title, const std::string& t, engine::DateTime d, const std::string& id);
};

}  // namespace Services
