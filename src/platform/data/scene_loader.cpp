/*
 * Turns JSON descriptions into trees of scene objects with their components, for whole scenes and
 * for single templates. TreeBuilder works in two passes: Create makes objects and components and
 * queues each component's JSON, then SetFields fills the fields, with BuildResolver turning "@"
 * texts into objects. A scene file goes through these passes in separate steps, while
 * BuildObjectTree runs both at once. The queue holds plain pointers into the JSON, so the scene
 * document and the cached templates must stay alive and unchanged until the second pass is over.
 */
#include "platform/data/scene_loader.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/data/field_codec.h"
#include "platform/data/resources.h"

namespace platform {
namespace {

// A function-local static, so the path is set up on first use, even when that comes from another
// static initializer.
std::filesystem::path& ContentDir() {
  static std::filesystem::path dir = SKYLARK_CONTENT_DIR;
  return dir;
}

// Levels 0 to 64 are allowed. Placing a template uses up a level too, so a template that contains
// itself ends in an error at level 65 instead of recursing without end.
constexpr int kMaxTreeDepth = 64;
// Objects and components one build may create: templates within templates could otherwise multiply
// a small file into millions.
constexpr int kMaxParts = 100000;

// A template instance being built: inside its body, "@<template root name>/..." means this instance,
// so one template can be placed many times (and renamed or nested) without its parts crossing over.
struct TemplateScope {
  // The name written in the template body, not the one a placement may give it, so references
  // inside the body still work after a rename.
  std::string rootName;
  // Null while the body is being created, and set once its root exists, which is before any field
  // is resolved.
  SceneObject* object = nullptr;
  std::shared_ptr<const TemplateScope> outer;
};

// Resolves references first among the roots of the file being built, then in the loaded scenes.
class BuildResolver : public ReferenceResolver {
 public:
  explicit BuildResolver(const std::vector<SceneObject*>& roots, const TemplateScope* scope = nullptr)
      : roots_(roots), scope_(scope) {}
  // Text such as "@Panel/Bar:Slider" splits into the path "Panel/Bar" and the type "Slider";
  // without a type the object itself is the result. The path is tried in the enclosing template
  // instances, then among the roots, then in the current world. The error pointer must not be
  // null, since each failure writes to it.
  Object* Resolve(std::string_view text, std::string* error) const override {
    if (text.empty() || text.front() != '@') {
      *error = "expected a reference starting with @, got \"" + std::string(text) + "\"";
      return nullptr;
    }
    std::string_view body = text.substr(1);
    std::string_view typeName;
    if (auto colon = body.rfind(':'); colon != std::string_view::npos) {
      typeName = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    SceneObject* obj = nullptr;
    bool scoped = false;
    const std::string_view head = body.substr(0, body.find('/'));
    // Goes from the innermost instance outwards, and the first one whose root name matches
    // decides. If that instance lacks the part, the reference fails rather than landing on a part
    // of the same name in another instance or scene.
    for (const TemplateScope* s = scope_; s && !scoped; s = s->outer.get()) {
      if (s->rootName != head || !s->object) continue;
      scoped = true;
      // Equal sizes mean the path is the root name alone. Otherwise the name and its slash are cut
      // off, so "Panel/Bar" looks for "Bar" below the instance.
      obj = head.size() == body.size() ? s->object : s->object->Find(body.substr(head.size() + 1));
    }
    if (!scoped) obj = FindLocal(body);
    if (!obj && !scoped && World::HasCurrent()) obj = World::Current().FindObject(body);
    if (!obj) {
      *error = "no object at \"" + std::string(body) + "\"";
      return nullptr;
    }
    if (typeName.empty()) return obj;
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      *error = "unknown component type \"" + std::string(typeName) + "\"";
      return nullptr;
    }
    // The first match in component order wins, and a subclass of the named type counts as a match.
    for (const auto& c : obj->Components())
      if (type->isInstance(*c)) return c.get();
    *error = "\"" + std::string(body) + "\" has no " + std::string(typeName);
    return nullptr;
  }

 private:
  SceneObject* FindLocal(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Only the first root with a matching name is searched; a later root of the same name is not
    // tried.
    for (SceneObject* r : roots_)
      if (r->Name() == head) return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
    return nullptr;
  }
  const std::vector<SceneObject*>& roots_;
  const TemplateScope* scope_;
};

// Object trees of one file, built in two passes so references may point forwards.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string source) : source_(std::move(source)) {}

  // Builds one object and, by recursion, its children. With a template, the body is built first
  // and this description is then laid over the result, so its values win and its components and
  // children come after the template's. Returns null on failure with the first error kept; the
  // unfinished tree is freed on the way out.
  std::unique_ptr<SceneObject> Create(const Json& d, const std::string& path, int depth) {
    if (depth > kMaxTreeDepth)
      return Fail(path, "objects nested deeper than " + std::to_string(kMaxTreeDepth));
    if (!d.is_object()) return Fail(path, "expected an object description");
    // Counts descriptions, not just results: placing a template whose body has one component uses
    // three parts, for the placement, the body and the component.
    if (++parts_ > kMaxParts)
      return Fail(path, "more than " + std::to_string(kMaxParts) + " objects and components in one build");
    std::unique_ptr<SceneObject> obj;
    if (auto t = d.find("template"); t != d.end()) {
      if (!t->is_string()) return Fail(path + "/template", "expected a template name");
      std::string err;
      const Json* tpl = resources::Load(t->get<std::string>(), &err);
      if (!tpl) return Fail(path + "/template", err);
      // The body may be wrapped in an "object" key or be the whole document.
      const Json& body = tpl->contains("object") ? (*tpl)["object"] : *tpl;
      auto scope = std::make_shared<TemplateScope>();
      if (auto n = body.find("name"); n != body.end() && n->is_string())
        scope->rootName = n->get<std::string>();
      scope->outer = scope_;
      scope_ = scope;
      // Faults inside the template name its own file, where they have to be mended.
      const std::string file =
          (ContentDirectory() / "resources" / (t->get<std::string>() + ".json")).string();
      obj = Create(body, file + ": ", depth + 1);
      // Back to the outer scope before this description's own components are queued: their
      // references belong to the file that places the template, not to the template.
      scope_ = scope->outer;
      if (!obj) return nullptr;
      scope->object = obj.get();
    } else {
      auto n = d.find("name");
      if (n == d.end() || !n->is_string()) return Fail(path + "/name", "expected a name");
      obj = std::make_unique<SceneObject>(n->get<std::string>());
    }
    if (!ApplyObjectFields(*obj, d, path)) return nullptr;
    if (auto comps = d.find("components"); comps != d.end()) {
      if (!comps->is_array()) return Fail(path + "/components", "expected an array");
      for (std::size_t i = 0; i < comps->size(); ++i) {
        const Json& cd = (*comps)[i];
        const std::string cpath = path + "/components/" + std::to_string(i);
        auto type = cd.is_object() ? cd.find("type") : cd.end();
        if (!cd.is_object() || type == cd.end() || !type->is_string())
          return Fail(cpath + "/type", "expected a component type name");
        if (++parts_ > kMaxParts)
          return Fail(cpath,
                      "more than " + std::to_string(kMaxParts) + " objects and components in one build");
        const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
        if (!info)
          return Fail(cpath + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
        Component* raw = nullptr;
        // The named type may be a base of the component found, but then only fields of the named
        // type and its own bases can be set.
        if (auto ov = cd.find("override"); ov != cd.end()) {
          // Retunes a component the template already put on this object instead of adding one.
          if (!ov->is_boolean() || !ov->get<bool>()) return Fail(cpath + "/override", "expected true");
          for (const auto& existing : obj->Components())
            if (info->isInstance(*existing)) {
              raw = existing.get();
              break;
            }
          if (!raw) return Fail(cpath + "/override", "the object has no " + info->name + " to override");
        } else {
          if (!info->create)
            return Fail(cpath + "/type", "\"" + info->name + "\" cannot be created from data");
          std::unique_ptr<Component> c = info->create();
          // The raw pointer is taken before ownership moves to the object, since it is still
          // needed for the enabled flag and the queue.
          raw = c.get();
          obj->AttachComponent(std::move(c), DynamicType(*raw));
        }
        if (auto en = cd.find("enabled"); en != cd.end()) {
          if (!en->is_boolean()) return Fail(cpath + "/enabled", "expected true or false");
          raw->SetEnabled(en->get<bool>());
        }
        // Template components were queued during the inner Create, so an override of the same
        // component comes later in the queue and its field values replace the template's.
        pending_.push_back({raw, info, &cd, cpath, scope_});
      }
    }
    if (auto kids = d.find("children"); kids != d.end()) {
      if (!kids->is_array()) return Fail(path + "/children", "expected an array");
      for (std::size_t i = 0; i < kids->size(); ++i) {
        auto child = Create((*kids)[i], path + "/children/" + std::to_string(i), depth + 1);
        if (!child) return nullptr;
        obj->AdoptChild(std::move(child));
      }
    }
    return obj;
  }

  // Second pass: component fields, now that every object of the file exists.
  bool SetFields(const std::vector<SceneObject*>& roots) {
    for (const Pending& p : pending_) {
      const BuildResolver resolver(roots, p.scope.get());
      // Json keeps keys in file order, so fields are set in the order they were written. The three
      // skipped keys were dealt with in the first pass.
      for (auto it = p.data->begin(); it != p.data->end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled" || it.key() == "override") continue;
        const FieldInfo* f = p.type->FindField(it.key());
        const std::string fpath = p.path + "/" + it.key();
        if (!f) {
          Fail(fpath, "\"" + p.type->name + "\" has no field \"" + it.key() + "\"");
          return false;
        }
        if (f->readOnly) {
          Fail(fpath, "the field is read-only");
          return false;
        }
        if (std::string err = f->set(*p.component, it.value(), resolver); !err.empty()) {
          Fail(fpath, err);
          return false;
        }
      }
    }
    pending_.clear();
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const Json* data;
    std::string path;
    std::shared_ptr<const TemplateScope> scope;  // the innermost template instance it belongs to
  };

  // Returns a null pointer so that Create can fail in one statement. Only the first error is kept.
  // A fault in a template reads like "scene.json: jet.json: /name: expected a name", because the
  // path handed down starts with the template's file.
  std::nullptr_t Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = source_ + ": " + path + ": " + what;
    return nullptr;
  }

  // Walks the keys that are present rather than looking up known ones, so a misspelt key is an
  // error and an absent one leaves the object, or what the template set, as it was.
  bool ApplyObjectFields(SceneObject& o, const Json& d, const std::string& path) {
    struct NoRefs : ReferenceResolver {
      Object* Resolve(std::string_view, std::string* e) const override {
        *e = "references are not allowed here";
        return nullptr;
      }
    } noRefs;
    for (auto it = d.begin(); it != d.end(); ++it) {
      const std::string& k = it.key();
      std::string err;
      // Matters only for a template placement, where it renames the instance; a plain object got
      // its name when it was created.
      if (k == "name" && d.contains("template")) {
        std::string v;
        err = Codec<std::string>::FromJson(*it, v, noRefs);
        if (err.empty()) o.SetName(v);
      } else if (k == "active") {
        bool v = true;
        err = Codec<bool>::FromJson(*it, v, noRefs);
        if (err.empty()) o.SetActive(v);
      } else if (k == "tag") {
        std::string v;
        err = Codec<std::string>::FromJson(*it, v, noRefs);
        if (err.empty()) o.SetTag(v);
      } else if (k == "layer") {
        int v = 0;
        err = Codec<int>::FromJson(*it, v, noRefs);
        if (err.empty()) o.SetLayer(v);
      } else if (k == "position") {
        err = Codec<glm::vec3>::FromJson(*it, o.GetTransform().localPosition, noRefs);
      } else if (k == "rotation") {
        err = Codec<glm::quat>::FromJson(*it, o.GetTransform().localRotation, noRefs);
      } else if (k == "scale") {
        err = Codec<glm::vec3>::FromJson(*it, o.GetTransform().localScale, noRefs);
      } else if (k != "name" && k != "components" && k != "children" && k != "template") {
        err =
            "unknown object key (expected name, active, tag, layer, position, rotation, scale, components, "
            "children or template)";
      }
      if (!err.empty()) {
        Fail(path + "/" + k, err);
        return false;
      }
    }
    return true;
  }

  std::string source_;
  std::string error_;
  std::vector<Pending> pending_;
  std::shared_ptr<const TemplateScope> scope_;
  int parts_ = 0;
};

// Builds a scene file in three slices: read and parse, create the objects, set the fields.
class JsonSceneBuild : public SceneBuild {
 public:
  JsonSceneBuild(std::string name, std::filesystem::path file)
      : name_(std::move(name)), file_(std::move(file)) {}

  // Each call does one stage and returns false on failure, leaving the stage where it was.
  // Progress thus goes 0, 1/3, 2/3, 1, and a call after the end does nothing and returns true.
  bool Step(Scene& scene) override {
    switch (stage_) {
      case 0: {
        if (!resources::ReadJsonFile(file_.string(), doc_, &error_)) return false;
        auto objs = doc_.is_object() ? doc_.find("objects") : doc_.end();
        if (objs == doc_.end() || !objs->is_array()) {
          error_ = file_.string() + ": expected {\"objects\": [...]}";
          return false;
        }
        break;
      }
      case 1: {
        // One builder serves all roots, so the limit on parts covers the whole file.
        TreeBuilder builder(file_.string());
        const Json& objs = doc_["objects"];
        for (std::size_t i = 0; i < objs.size(); ++i) {
          auto tree = builder.Create(objs[i], "/objects/" + std::to_string(i), 0);
          if (!tree) {
            error_ = builder.Error();
            return false;
          }
          // The scene takes ownership on the next line; roots_ keeps plain pointers for resolving
          // references in the last stage.
          roots_.push_back(tree.get());
          scene.AdoptRoot(std::move(tree));  // the scene is not live yet: no hooks run
        }
        // Moving the builder keeps its queue valid: the components live on the heap and the JSON
        // stays in doc_.
        builder_ = std::make_unique<TreeBuilder>(std::move(builder));
        break;
      }
      case 2:
        if (!builder_->SetFields(roots_)) {
          error_ = builder_->Error();
          return false;
        }
        break;
      default:
        return true;
    }
    ++stage_;
    return true;
  }
  bool Finished() const override { return stage_ >= 3; }
  float Progress() const override { return static_cast<float>(stage_) / 3.0f; }
  const std::string& Error() const override { return error_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  int stage_ = 0;
  Json doc_;
  std::vector<SceneObject*> roots_;
  std::unique_ptr<TreeBuilder> builder_;
  std::string error_;
};

// A scene lies directly in the scenes folder, so any slash is refused, whereas a resource name may
// have inner folders.
bool SafeSceneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace

const std::filesystem::path& ContentDirectory() {
  return ContentDir();
}
// Affects later lookups only: resources already cached are served from the cache until they are
// released.
void SetContentDirectory(std::filesystem::path dir) {
  ContentDir() = std::move(dir);
}

void InstallSceneSource(World& world) {
  // Checks just the name and that the file exists; reading and parsing wait for the first Step.
  world.SetSceneSource([](const std::string& name, std::string* error) -> std::unique_ptr<SceneBuild> {
    if (!SafeSceneName(name)) {
      *error = "bad scene name \"" + name + "\"";
      return nullptr;
    }
    std::filesystem::path file = ContentDirectory() / "scenes" / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      *error = "no scene file " + file.string();
      return nullptr;
    }
    return std::make_unique<JsonSceneBuild>(name, std::move(file));
  });
}

std::unique_ptr<SceneObject> BuildObjectTree(const Json& description, const std::string& source,
                                             std::string* error) {
  TreeBuilder builder(source);
  auto tree = builder.Create(description, "", 0);
  if (tree) {
    // The new tree is the only root, so references try it first and then the current world.
    std::vector<SceneObject*> roots{tree.get()};
    if (builder.SetFields(roots)) return tree;
  }
  if (error) *error = builder.Error();
  return nullptr;
}

SceneObject* Instantiate(const std::string& templateName, SceneObject* parent) {
  std::string err;
  const Json* tpl = resources::Load(templateName, &err);
  if (!tpl) {
    log::Error("cannot instantiate " + templateName + ": " + err);
    return nullptr;
  }
  const Json& body = tpl->contains("object") ? (*tpl)["object"] : *tpl;
  // The fields are set before the tree joins the world, so a broken template leaves nothing behind
  // in it.
  auto tree = BuildObjectTree(body, "template " + templateName, &err);
  if (!tree) {
    log::Error("cannot instantiate " + templateName + ": " + err);
    return nullptr;
  }
  return &World::Current().Attach(std::move(tree), parent);
}

Object* WorldResolver::Resolve(std::string_view text, std::string* error) const {
  // With no roots and no template scope, the lookup goes straight to the current world.
  static const std::vector<SceneObject*> kNoRoots;
  return BuildResolver(kNoRoots).Resolve(text, error);
}

}  // namespace platform
