#pragma once
// The paid and ticket icons above a passenger's head: green or red by what it has, bouncing at
// every change, shown while the camera looks at the passenger and nothing else holds it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Object.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace Utils {
class EnableWhenSeen;
}

namespace Passengers {

class Passenger;
class PassengerAI;

class PassengerIndicatorIcons : public engine::Component {
public:
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    engine::Ref<Passenger> regularController;
    engine::Ref<PassengerAI> aiController;
    /// Each icon's object carries an animator with the trigger "Bounce".
    engine::Ref<engine::Renderer> paidIconRenderer;
    engine::Ref<engine::Renderer> ticketIconRenderer;
    std::shared_ptr<const engine::Material> yesPaidMat;
    std::shared_ptr<const engine::Material> yesTicketMat;
    std::shared_ptr<const engine::Material> noPaidMat;
    std::shared_ptr<const engine::Material> noTicketMat;
    engine::Ref<Utils::EnableWhenSeen> enableWhenSeen;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("regularController", regularController);
        r.Need("aiController", aiController);
        r.Need("paidIconRenderer", paidIconRenderer);
        r.Need("ticketIconRenderer", ticketIconRenderer);
        r.Need("yesPaidMat", yesPaidMat);
        r.Need("yesTicketMat", yesTicketMat);
        r.Need("noPaidMat", noPaidMat);
        r.Need("noTicketMat", noTicketMat);
        r.Need("enableWhenSeen", enableWhenSeen);
    }
    void SetPaidIcon(bool isOn);
    void SetTicketIcon(bool isOn);
    void Update() override;

private:
    bool InDialogueWithOther() const;
};

}  // namespace Passengers
