#pragma once
// Scene 3, the test scene that the start button of the test controls loads: a ground to walk
// on with the keyboard-and-mouse first-person controller, a figure whose animator the key
// tester drives, an orbit camera turned by one of two drag areas, the multi-touch look reader,
// the logger of the UI under a click, the empty tutorial check and the start button.

namespace Scenes {

void BuildTestControlsScene();

}  // namespace Scenes
