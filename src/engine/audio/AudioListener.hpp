#pragma once
#include "engine/core/Component.hpp"

namespace engine {

class AudioSystem;

/// @brief The ears of the scene, usually on the camera: spatial sources are heard from here.
///
/// The first active and enabled listener is used; its position and orientation follow each frame.
class AudioListener : public Component {
public:
    ~AudioListener() override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
