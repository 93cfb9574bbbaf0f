#include "game/player/CameraControllesAssaults.h"

GS_REGISTER_COMPONENT(CameraControllesAssaults)

void CameraControllesAssaults::Reflect(gs::TypeBuilder<CameraControllesAssaults>& t) {
    t.field("_minYAngle", &CameraControllesAssaults::_minYAngle)
        .field("_maxYAngle", &CameraControllesAssaults::_maxYAngle)
        .field("rotationY", &CameraControllesAssaults::rotationY)
        .field("rotationX", &CameraControllesAssaults::rotationX)
        .field("Ignorenow", &CameraControllesAssaults::Ignorenow);
}

float CameraControllesAssaults::minRotationY() const { return _minYAngle + _targetFieldOfView / 40.f; }
float CameraControllesAssaults::maxRotationY() const { return _maxYAngle + _targetFieldOfView / 20.f; }
void CameraControllesAssaults::lookAlong(const glm::vec3&) {}
void CameraControllesAssaults::Awake() { myScript = this; }
void CameraControllesAssaults::Start() {}
void CameraControllesAssaults::Update() {}
void CameraControllesAssaults::OnDestroy() {
    if (myScript.get() == this) myScript = nullptr;
}
