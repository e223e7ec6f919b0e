#pragma once
// What a travel pass card shows: its holder's name, date of birth and photo and its expiry date,
// written from the pass when the card appears.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace Passengers {
class TravelPassUnit;
}

namespace Scenes {

class TravelPassCard : public engine::Component {
public:
    engine::Ref<Passengers::TravelPassUnit> pass;
    engine::Ref<engine::Image> photo;
    engine::Ref<engine::Label> fullName;
    engine::Ref<engine::Label> dateOfBirth;
    engine::Ref<engine::Label> expireDate;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("pass", pass);
        r.Need("photo", photo);
        r.Need("fullName", fullName);
        r.Need("dateOfBirth", dateOfBirth);
        r.Need("expireDate", expireDate);
    }
    void Start() override;
};

}  // namespace Scenes
