/*
 * Checks that LiveInstance gives null for a missing socket, an empty one and one whose component
 * was destroyed, and the component in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Socket.h"

using namespace engine;

namespace {

struct IService {
    virtual ~IService() = default;
};
struct Service : Component, IService {};

TEST(Socket, LiveInstanceIsNoneWithoutASocketBeforeRegistrationAndAfterDestruction) {
    World world;
    std::shared_ptr<Socket<IService>> none;
    EXPECT_EQ(LiveInstance(none), nullptr);
    EXPECT_EQ(LiveInstance(static_cast<const Socket<IService>*>(nullptr)), nullptr);

    auto socket = std::make_shared<Socket<IService>>();
    EXPECT_EQ(LiveInstance(socket), nullptr);

    auto* service = GameObject::Create("Service")->AddComponent<Service>();
    // The cast picks the IService base, whose address can differ from the Component's.
    socket->Instance = static_cast<IService*>(service);
    EXPECT_EQ(LiveInstance(socket), static_cast<IService*>(service));
    EXPECT_EQ(LiveInstance(socket.get()), static_cast<IService*>(service));

    Destroy(&service->gameObject());
    // The test never resets the socket; it reads as empty once this step has carried out the
    // destruction.
    world.StepFrames(1);
    EXPECT_EQ(LiveInstance(socket), nullptr);
}

}  // namespace
