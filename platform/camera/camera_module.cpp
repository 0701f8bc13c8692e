// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/camera/camera.h"
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/path/waypoint_circuit.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Cameras and the waypoint circuit: scene helpers; the cameras move in their late
// frame and are listed by the camera list, the circuit answers queries.
void RegisterCameraTypes(TypeRegistry& r) {
  r.Add<Camera, Component>("Camera");
  r.Add<FollowCamera, Behaviour>("FollowCamera");
  r.Add<FreeLookCameraRig, Behaviour>("FreeLookCameraRig");
  r.Add<WaypointCircuit, Component>("WaypointCircuit");
}

void AddCameraServices(Engine& engine) { engine.AddService<CameraList>(); }

}  // namespace ml
