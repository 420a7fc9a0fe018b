#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/data/reflection.h"

namespace platform {

// Where content lives: scenes/<name>.json and resources/<name>.json below this folder.
const std::filesystem::path& ContentDirectory();
void SetContentDirectory(std::filesystem::path dir);

// Makes World::LoadSceneAsync read scenes from ContentDirectory()/scenes/<name>.json.
void InstallSceneSource(World& world);

// An object description {"template": NAME, ...} places the template resources/NAME.json; its name,
// active flag, pose and components may follow. Inside the template, "@<its root name>/..." means this
// placement, so a template can be placed many times, renamed or nested. A component entry with
// "override": true sets fields on the template's own component of that type instead of adding one.

// Builds an object tree from one object description (as in a scene file) without making it live.
// `source` names the file for error messages. nullptr with `error` set on any problem.
std::unique_ptr<SceneObject> BuildObjectTree(const Json& description, const std::string& source,
                                             std::string* error);

// Instantiates the template resource `name` (resources/<name>.json) under `parent` (or as a root of
// the active scene); its hooks start at once. nullptr, with one error line, on a broken template.
SceneObject* Instantiate(const std::string& templateName, SceneObject* parent = nullptr);

// Resolves "@Root/Child" and "@Root/Child:Type" against every loaded scene.
class WorldResolver : public ReferenceResolver {
 public:
  Object* Resolve(std::string_view text, std::string* error) const override;
};

}  // namespace platform
