#pragma once

// The component types content can name, with their fields. Include this only in .cpp files that
// register types (game/<subsystem>/<Subsystem>Content.cpp) or read content.
//
//   void RegisterHeroContent(ComponentRegistry& r) {
//       r.Register<PlayerController>("PlayerController")
//           .Field("isDizzed", &PlayerController::isDizzed)
//           .Field("characterController", &PlayerController::characterController);
//       r.Record<FootSet>("FootSet").Field("Foot", &FootSet::Foot);
//   }
//
// A field's C++ type decides what content may hold: bool, integers, float, double, std::string,
// Vec2, Vec3, Vec4, Color, Quat (Euler degrees), enumerations (by name or value; named through
// EnumNames<E> or ComponentRegistry::Enum), engine::Curve, registered records, std::vector of
// any of these, and references: T* and engine::Ref<T> to a GameObject, a Transform or any
// component type ("@path"), and T* to a configuration asset ("$Name").

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec.h"
#include "engine/storage/JsonReader.h"
#include "game/frame/EnumNames.h"
#include "game/scene/ContentPath.h"
#include "game/scene/ContentValues.h"
#include "game/scene/CurveReader.h"

class ComponentRegistry;
class ContentLoader;

// Sets one field (compiled from its content value at load) on the object it belongs to: a
// component of the field's type or a record.
using FieldSetter = std::function<void(void* target, const BuildContext& context)>;

struct CompileContext;

// A field of a component type or record, by its content name.
struct FieldInfo {
    std::string name;
    std::size_t order = 0;  // fields are set in registration order
    std::function<FieldSetter(const engine::JsonReader& value, CompileContext& context)> compile;
};

// What component types and records share: a name and the fields.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const FieldInfo& f : fields) {
            if (f.name == fieldName)
                return &f;
        }
        return nullptr;
    }
};

// A component type content can add to an object.
struct ComponentType : TypeInfo {
    engine::Component* (*create)(engine::GameObject& object) = nullptr;
    // The component as its own type, for the field setters.
    void* (*target)(engine::Component* component) = nullptr;
    // Throws a null pointer of the type: lets a reference field ask, at load, whether a
    // component of this type would serve as its T (a base class or interface of it).
    void (*throwNull)() = nullptr;

    template <typename T>
    bool Is() const {
        try {
            throwNull();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

// A plain struct held by components (or other records), written as a JSON object.
struct RecordType : TypeInfo {};

// A configuration asset reached as "$Name": one instance for the run.
struct AssetEntry {
    std::string name;
    std::string typeName;
    void* instance = nullptr;
    void (*throwAs)(void* instance) = nullptr;  // throws the instance as its own pointer type
    std::shared_ptr<void> owned;                // set when the registry keeps the instance

    // The instance as a T, or null when it is not one.
    template <typename T>
    T* As() const {
        try {
            throwAs(instance);
        } catch (T* p) {
            return p;
        } catch (...) {
        }
        return nullptr;
    }
};

// A reference found while compiling, checked once the described tree it lives in is complete.
struct ReferenceCheck {
    ContentPath path;
    std::string file;
    std::string jsonPath;
    // The component type the field takes from the object ("SphereCollider"); empty: the object
    // itself or its transform.
    std::string wanted;
    std::function<bool(const ComponentType&)> accepts;  // null: any object serves
    std::vector<std::size_t> holder;                    // child indices from the tree's root
};

// What compiling a field value needs: the registry, where reference checks go, the object that
// holds the component, and the template names known.
struct CompileContext {
    const ComponentRegistry& registry;
    std::vector<ReferenceCheck>& checks;
    std::vector<std::size_t> holder;
    std::function<bool(std::string_view)> hasTemplate;
};

template <typename T>
class TypeBuilder;

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // A component type by content name. Registering a name twice is a programming error.
    template <typename T>
    TypeBuilder<T> Register(std::string name);
    // A record (plain struct) held by component fields.
    template <typename T>
    TypeBuilder<T> Record(std::string name);
    // Names of an enumeration that has no EnumNames<E> (the engine's own enumerations).
    template <typename E>
    void Enum(std::initializer_list<std::pair<const char*, E>> names);
    // A configuration asset owned by the caller, reached as "$name" (replaces one of that name).
    template <typename T>
    void Asset(std::string name, T* instance);
    // A configuration asset created and kept by the registry.
    template <typename T>
    T& OwnedAsset(std::string name);
    template <typename T>
    T* FindAsset(std::string_view name) const {
        const AssetEntry* entry = FindAssetEntry(name);
        return entry ? entry->As<T>() : nullptr;
    }

    // Runs after content has loaded and validated (a catalogue checking its own file, say);
    // throwing engine::JsonError refuses the content.
    void AfterLoad(std::function<void(const ContentLoader&)> check);
    const std::vector<std::function<void(const ContentLoader&)>>& LoadChecks() const {
        return loadChecks;
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const RecordType* FindRecord(std::type_index type) const;
    const ContentValues::EnumList* FindEnum(std::type_index type) const;
    const AssetEntry* FindAssetEntry(std::string_view name) const;
    std::vector<std::string> ComponentNames() const;

    // Fields set from a JSON object's members (except `skip`), in registration order. An
    // unknown member throws JsonError at it.
    std::vector<std::pair<std::size_t, FieldSetter>> CompileFields(const TypeInfo& type,
                                                                   const engine::JsonReader& object,
                                                                   CompileContext& context,
                                                                   std::string_view skip,
                                                                   std::string_view kind) const;

private:
    void CheckNewName(const std::string& name) const;
    std::vector<std::unique_ptr<ComponentType>> components;
    std::map<std::type_index, std::unique_ptr<RecordType>> records;
    std::map<std::type_index, ContentValues::EnumList> enums;
    std::vector<AssetEntry> assets;
    std::vector<std::function<void(const ContentLoader&)>> loadChecks;
};

namespace content_detail {

template <typename V>
using ValueSetter = std::function<void(V& out, const BuildContext& context)>;

template <typename V>
struct IsVector : std::false_type {};
template <typename V, typename A>
struct IsVector<std::vector<V, A>> : std::true_type {};

template <typename V>
struct IsRef : std::false_type {};
template <typename V>
struct IsRef<engine::Ref<V>> : std::true_type {
    using Target = V;
};

template <typename V>
inline constexpr bool kAlwaysFalse = false;

template <typename V>
ValueSetter<V> Constant(V value) {
    return [value = std::move(value)](V& out, const BuildContext&) { out = value; };
}

// The object's T for a reference: the object, its transform, or its first component that is a T.
template <typename T>
T* ResolveAs(const BuildContext& context, const ContentPath& path) {
    engine::GameObject* object = context.Resolve(path);
    if (!object)
        return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return object;
    } else if constexpr (std::is_base_of_v<T, engine::Transform>) {
        return &object->transform();
    } else {
        for (const auto& c : object->Components()) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        context.ReportMissing(path, "a " + engine::TypeName<T>());
        return nullptr;
    }
}

template <typename T>
ValueSetter<T*> CompilePointer(const engine::JsonReader& node, CompileContext& context) {
    if (node.IsNull())
        return Constant<T*>(nullptr);
    if (!ContentValues::IsString(node)) {
        node.Fail(
            "expected a reference \"@path\", a configuration asset \"$Name\" or null, found " +
            engine::DescribeJson(node.Node()));
    }
    std::string text = node.String();
    if (!text.empty() && text[0] == '$') {
        const AssetEntry* asset = context.registry.FindAssetEntry(std::string_view(text).substr(1));
        if (!asset)
            node.Fail("unknown configuration asset \"" + text + "\"");
        T* instance = asset->As<T>();
        if (!instance) {
            node.Fail("\"" + text + "\" is a " + asset->typeName + ", not a " +
                      engine::TypeName<T>());
        }
        return Constant<T*>(instance);
    }
    if (!ContentPath::IsReference(text)) {
        node.Fail(
            "expected a reference \"@path\", a configuration asset \"$Name\" or null, found " +
            engine::DescribeJson(node.Node()));
    }
    constexpr bool anyObject =
        std::is_same_v<T, engine::GameObject> || std::is_base_of_v<T, engine::Transform>;
    if constexpr (!anyObject && !std::is_polymorphic_v<T>) {
        node.Fail("a " + engine::TypeName<T>() + " is a configuration asset: expected \"$Name\"");
    } else {
        ContentPath path = ContentPath::Parse(node);
        ReferenceCheck check{path, node.File(), node.Path(), "", nullptr, context.holder};
        if constexpr (!anyObject) {
            check.wanted = engine::TypeName<T>();
            check.accepts = [](const ComponentType& type) { return type.template Is<T>(); };
        }
        context.checks.push_back(std::move(check));
        return [path](T*& out, const BuildContext& build) { out = ResolveAs<T>(build, path); };
    }
}

template <typename E>
ContentValues::EnumList EnumNamesOf(const engine::JsonReader& node, CompileContext& context) {
    if constexpr (NamedEnum<E>) {
        (void)node;
        (void)context;
        ContentValues::EnumList list;
        for (const auto& [value, name] : EnumNames<E>::entries)
            list.emplace_back(name, static_cast<int32_t>(value));
        return list;
    } else {
        const ContentValues::EnumList* list = context.registry.FindEnum(typeid(E));
        if (!list)
            node.Fail("the enumeration " + engine::TypeName<E>() + " has no registered names");
        return *list;
    }
}

template <typename V>
ValueSetter<V> CompileValue(const engine::JsonReader& node, CompileContext& context) {
    if constexpr (std::is_same_v<V, bool>) {
        return Constant(node.Bool());
    } else if constexpr (std::is_integral_v<V>) {
        using Limits = std::numeric_limits<V>;
        static_assert(sizeof(V) <= sizeof(int64_t) &&
                      (std::is_signed_v<V> || sizeof(V) < sizeof(int64_t)));
        return Constant(static_cast<V>(ContentValues::ReadInteger(
            node, static_cast<int64_t>(Limits::min()), static_cast<int64_t>(Limits::max()))));
    } else if constexpr (std::is_same_v<V, float>) {
        return Constant(node.Float());
    } else if constexpr (std::is_same_v<V, double>) {
        return Constant(node.Double());
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Constant(node.String());
    } else if constexpr (std::is_same_v<V, engine::Vec2>) {
        return Constant(ContentValues::ReadVec2(node));
    } else if constexpr (std::is_same_v<V, engine::Vec3>) {
        return Constant(ContentValues::ReadVec3(node));
    } else if constexpr (std::is_same_v<V, engine::Vec4>) {
        return Constant(ContentValues::ReadVec4(node));
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        return Constant(ContentValues::ReadColor(node));
    } else if constexpr (std::is_same_v<V, engine::Quat>) {
        return Constant(ContentValues::ReadEuler(node));
    } else if constexpr (std::is_same_v<V, engine::Curve>) {
        return Constant(CurveReader::Read(node));
    } else if constexpr (std::is_enum_v<V>) {
        int32_t raw =
            ContentValues::ReadEnum(node, EnumNamesOf<V>(node, context), engine::TypeName<V>());
        return Constant(static_cast<V>(raw));
    } else if constexpr (std::is_pointer_v<V>) {
        return CompilePointer<std::remove_pointer_t<V>>(node, context);
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        static_assert(std::is_base_of_v<engine::Object, T>, "Ref<T> holds scene objects only");
        ValueSetter<T*> pointer = CompilePointer<T>(node, context);
        return [pointer](V& out, const BuildContext& build) {
            T* raw = nullptr;
            pointer(raw, build);
            out = V(raw);
        };
    } else if constexpr (IsVector<V>::value) {
        using Element = typename V::value_type;
        node.ExpectArray();
        std::vector<ValueSetter<Element>> elements;
        for (std::size_t i = 0; i < node.Size(); ++i)
            elements.push_back(CompileValue<Element>(node.At(i), context));
        return [elements](V& out, const BuildContext& build) {
            out.clear();
            out.reserve(elements.size());
            for (const auto& set : elements) {
                Element value{};
                set(value, build);
                out.push_back(std::move(value));
            }
        };
    } else if constexpr (std::is_class_v<V>) {
        const RecordType* record = context.registry.FindRecord(typeid(V));
        if (!record)
            node.Fail("the type " + engine::TypeName<V>() + " is not registered as a record");
        if (!node.IsObject()) {
            node.Fail("expected a " + record->name + " object, found " +
                      engine::DescribeJson(node.Node()));
        }
        auto fields = context.registry.CompileFields(*record, node, context, "", "record");
        return [fields = std::move(fields)](V& out, const BuildContext& build) {
            out = V{};
            for (const auto& field : fields)
                field.second(&out, build);
        };
    } else {
        static_assert(kAlwaysFalse<V>, "this field type cannot be read from content");
    }
}

// A number for a message, without trailing zeros.
std::string FormatNumber(double value);

}  // namespace content_detail

// Declares the fields of one registered type.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(&info) {}

    // A data member: `.Field("radius", &SphereCollider::radius)`.
    template <typename M, typename B>
    TypeBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        static_assert(!std::is_function_v<M>, "use Property for a setter");
        Add(std::move(name), [member](const engine::JsonReader& value, CompileContext& context) {
            auto set = content_detail::CompileValue<M>(value, context);
            return FieldSetter([member, set](void* target, const BuildContext& build) {
                set(static_cast<T*>(target)->*member, build);
            });
        });
        return *this;
    }

    // A value handed to a setter: `.Property("value", &Slider::SetValue)`.
    template <typename V, typename B>
    TypeBuilder& Property(std::string name, void (B::*setter)(V)) {
        static_assert(std::is_base_of_v<B, T>, "the setter belongs to another type");
        using Value = std::remove_cvref_t<V>;
        Add(std::move(name), [setter](const engine::JsonReader& value, CompileContext& context) {
            auto set = content_detail::CompileValue<Value>(value, context);
            return FieldSetter([setter, set](void* target, const BuildContext& build) {
                Value v{};
                set(v, build);
                (static_cast<T*>(target)->*setter)(v);
            });
        });
        return *this;
    }

    // A number that must lie in [low, high]: anything else is refused at load.
    template <typename B>
    TypeBuilder& FieldInRange(std::string name, float B::*member, float low, float high) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        Add(std::move(name), [member, low, high](const engine::JsonReader& value, CompileContext&) {
            const float v = value.Float();
            if (!(v >= low && v <= high)) {
                value.Fail("must be from " + content_detail::FormatNumber(low) + " to " +
                           content_detail::FormatNumber(high) + ", not " +
                           content_detail::FormatNumber(v));
            }
            return FieldSetter([member, v](void* target, const BuildContext&) {
                static_cast<T*>(target)->*member = v;
            });
        });
        return *this;
    }

    // A string naming a template; an unknown name is refused at load (so that a pool filled
    // later cannot fail).
    template <typename B>
    TypeBuilder& TemplateName(std::string name, std::string B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        Add(std::move(name), [member](const engine::JsonReader& value, CompileContext& context) {
            std::string templateName = value.String();
            if (!context.hasTemplate || !context.hasTemplate(templateName))
                value.Fail("no template named \"" + templateName + "\"");
            return FieldSetter([member, templateName](void* target, const BuildContext&) {
                static_cast<T*>(target)->*member = templateName;
            });
        });
        return *this;
    }

private:
    void Add(std::string name,
             std::function<FieldSetter(const engine::JsonReader&, CompileContext&)> compile) {
        if (name == "type")
            throw std::logic_error("\"type\" names the component type; pick another field name");
        if (info->FindField(name))
            throw std::logic_error(info->name + " already has a field \"" + name + "\"");
        info->fields.push_back(FieldInfo{std::move(name), info->fields.size(), std::move(compile)});
    }
    TypeInfo* info;
};

template <typename T>
TypeBuilder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "a component type derives Component");
    CheckNewName(name);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->create = [](engine::GameObject& object) -> engine::Component* {
        return object.AddComponent<T>();
    };
    type->target = [](engine::Component* component) -> void* { return static_cast<T*>(component); };
    type->throwNull = [] { throw static_cast<T*>(nullptr); };
    components.push_back(std::move(type));
    return TypeBuilder<T>(*components.back());
}

template <typename T>
TypeBuilder<T> ComponentRegistry::Record(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "a record is a plain struct");
    auto& slot = records[std::type_index(typeid(T))];
    if (slot)
        throw std::logic_error("record type registered twice: " + name);
    slot = std::make_unique<RecordType>();
    slot->name = std::move(name);
    return TypeBuilder<T>(*slot);
}

template <typename E>
void ComponentRegistry::Enum(std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E>);
    ContentValues::EnumList& list = enums[std::type_index(typeid(E))];
    list.clear();
    for (const auto& [name, value] : names)
        list.emplace_back(name, static_cast<int32_t>(value));
}

template <typename T>
void ComponentRegistry::Asset(std::string name, T* instance) {
    AssetEntry entry;
    entry.name = std::move(name);
    entry.typeName = engine::TypeName<T>();
    entry.instance = instance;
    entry.throwAs = [](void* p) { throw static_cast<T*>(p); };
    for (AssetEntry& existing : assets) {
        if (existing.name == entry.name) {
            existing = std::move(entry);
            return;
        }
    }
    assets.push_back(std::move(entry));
}

template <typename T>
T& ComponentRegistry::OwnedAsset(std::string name) {
    auto owned = std::make_shared<T>();
    T* raw = owned.get();
    std::string key = name;
    Asset<T>(std::move(name), raw);
    for (AssetEntry& entry : assets) {
        if (entry.name == key)
            entry.owned = owned;
    }
    return *raw;
}
