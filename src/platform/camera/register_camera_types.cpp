/*
 * Binds text names to members of the camera and path types, one chained registration per type.
 * Field takes a data member, Property is used for values such as Path::Length that are computed by
 * a function, and Op takes a method to call. The names are plain strings, so renaming a C++ member
 * does not change its registered name.
 */
#include "platform/camera/register_camera_types.h"

#include "platform/camera/camera_brain.h"
#include "platform/camera/fixed_virtual_camera.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/camera/path.h"
#include "platform/camera/path_cart.h"
#include "platform/data/field_codec.h"

namespace platform::camera {

void RegisterCameraTypes() {
  RegisterType<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
  // Names VirtualCamera as its base, which is why priority and fieldOfView are not repeated here.
  // The damping state (position_, forced_, lastHeading_) is not registered; ForceCameraPosition is
  // the entry that sets the camera position together with both axis values.
  RegisterType<OrbitFollowCamera, VirtualCamera>("OrbitFollowCamera")
      .Field("follow", &OrbitFollowCamera::follow)
      .Field("lookAt", &OrbitFollowCamera::lookAt)
      .Field("topOrbit", &OrbitFollowCamera::topOrbit)
      .Field("middleOrbit", &OrbitFollowCamera::middleOrbit)
      .Field("bottomOrbit", &OrbitFollowCamera::bottomOrbit)
      .Field("binding", &OrbitFollowCamera::binding)
      .Field("xAxisValue", &OrbitFollowCamera::xAxisValue)
      .Field("yAxisValue", &OrbitFollowCamera::yAxisValue)
      .Field("xAxisInput", &OrbitFollowCamera::xAxisInput)
      .Field("yAxisInput", &OrbitFollowCamera::yAxisInput)
      .Field("xAxisSpeed", &OrbitFollowCamera::xAxisSpeed)
      .Field("yAxisSpeed", &OrbitFollowCamera::yAxisSpeed)
      .Field("positionDamping", &OrbitFollowCamera::positionDamping)
      .Op("ForceCameraPosition", &OrbitFollowCamera::ForceCameraPosition);
  RegisterType<FixedVirtualCamera, VirtualCamera>("FixedVirtualCamera")
      .Field("lookAt", &FixedVirtualCamera::lookAt);
  RegisterType<CameraBrain>("CameraBrain")
      .Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle)
      .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
      .Property("liveCamera", &CameraBrain::LiveCameraRef)
      .Property("isBlending", &CameraBrain::IsBlending);
  // Plain fields are enough here, because Path compares its waypoints and flags with cached copies
  // on the next query.
  RegisterType<Path>("Path")
      .Field("waypoints", &Path::waypoints)
      .Field("looped", &Path::looped)
      .Field("smooth", &Path::smooth)
      .Property("length", &Path::Length);
  // A new position shows on the object once Place runs, which OnFrame does after adding that
  // frame's travel.
  RegisterType<PathCart>("PathCart")
      .Field("path", &PathCart::path)
      .Field("speed", &PathCart::speed)
      .Field("position", &PathCart::position);
}

}  // namespace platform::camera
