// Layouts: object trees written as JSON files under data/layouts/, with their components
// and the components' fields, and references to other objects by path. A node:
//
//   { "name": "Play", "active": true,
//     "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
//               "pos": [0, 200], "size": [600, 160], "scale": [1, 1], "rotation": 0 },
//     "components": [ { "type": "Image", "sprite": "ui/button", "color": "#3a7bd5" },
//                     { "type": "Button", "targetGraphic": "@." } ],
//     "children": [ ... ] }
//
// "keepsDirection": true keeps the node and everything under it as it is in a right-to-left
// language (the world map), where every other node is mirrored. "rect": "stretch" fills the parent. "layout": "name" puts another layout file in place
// of the node (its "name", "active" and "rect" override the included root). References
// start with "@": "@A/B" is a path from the layout's root, "@.", "@./A", "@../A" are
// relative to the node. Loading checks every type, field and reference and reports each
// problem with the file and the place inside it; a bad element is left out, the rest loads,
// except that a layout missing a reference a component requires (RequiredField) is refused.
// Objects nest at most kMaxLayoutDepth deep, a layout never includes itself, and one layout
// with its includes makes at most kMaxLayoutObjects objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Resources;

// Limits that keep a bad layout from exhausting the stack or memory: objects inside each
// other (includes count), and all the objects one layout makes with its includes.
constexpr int kMaxLayoutDepth = 64;
constexpr int kMaxLayoutObjects = 10000;

class LayoutAsset : public AssetOf<AssetKind::Layout> {
public:
    nlohmann::json root;
    std::string file;  // for messages
};

// Knows every component type by the name layouts use.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();
    template <class T>
    void Register() {
        factories[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<Component> Create(const std::string& type) const;
    bool Knows(const std::string& type) const { return factories.count(type) > 0; }
    // Every registered type name, in name order (checks that cover each type).
    std::vector<std::string> Types() const {
        std::vector<std::string> names;
        for (const auto& entry : factories) names.push_back(entry.first);
        return names;
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
};

// Registers the engine's own components (Image, Text, Button, ...).
void RegisterEngineComponents();
// Teaches a resource store to load layouts.
void RegisterLayoutLoader(Resources& resources);

class Layouts {
public:
    // Builds the layout under `parent` (its hooks run if the parent is active). Every problem
    // is logged as a warning and also appended to `errors` when given. nullptr when the root
    // itself could not be built or a required reference is missing.
    static GameObject* Instantiate(const LayoutAsset& layout, GameObject* parent,
                                   std::vector<std::string>* errors = nullptr);
    // Loads the layout `name` ("menu" reads data/layouts/menu.json) and instantiates it.
    static GameObject* Load(const std::string& name, GameObject* parent, std::vector<std::string>* errors = nullptr);
    // Builds a detached tree without running any hook (checks, templates); nullptr as above.
    static std::unique_ptr<GameObject> Build(const LayoutAsset& layout, std::vector<std::string>& errors);
};

}  // namespace engine
