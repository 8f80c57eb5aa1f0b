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
#include <cstring>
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

// A content value compiled at load, written into its C++ place each time an object is built.
// Compiled values never change once made, so descriptions share them.
class CompiledValue {
public:
    virtual ~CompiledValue() = default;
    // `out` points at the value's C++ type (the one it was compiled for).
    virtual void Set(void* out, const BuildContext& context) const = 0;
};
using CompiledValuePtr = std::shared_ptr<const CompiledValue>;
// Takes ownership of a new compiled value (one shared control block type for all of them).
CompiledValuePtr ShareCompiled(const CompiledValue* value);

// A member pointer (to data or to a setter) kept as plain bytes, read back by the template that
// stored it, so that fields of every type fit one table.
struct MemberBytes {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <typename P>
    static MemberBytes Of(P pointer) {
        static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(MemberBytes::bytes));
        MemberBytes m;
        std::memcpy(m.bytes, &pointer, sizeof pointer);
        return m;
    }
    template <typename P>
    P As() const {
        P pointer{};
        std::memcpy(&pointer, bytes, sizeof pointer);
        return pointer;
    }
};

// Sets one field (compiled from its content value at load) on the object it belongs to: a
// component of the field's type or a record.
struct FieldSetter {
    using Apply = void (*)(void* target, const MemberBytes& member, const CompiledValue& value,
                           const BuildContext& context);
    Apply apply = nullptr;
    MemberBytes member;
    CompiledValuePtr value;

    void operator()(void* target, const BuildContext& context) const {
        apply(target, member, *value, context);
    }
};

struct CompileContext;
struct FieldInfo;

namespace content_detail {
using Compile = CompiledValuePtr (*)(const engine::JsonReader& value, CompileContext& context);
using Check = void (*)(const FieldInfo& field, const engine::JsonReader& value,
                       const CompileContext& context);
}  // namespace content_detail

// A field of a component type or record, by its content name: how its value is read, and how
// the read value reaches the object.
struct FieldInfo {
    std::string name;
    std::size_t order = 0;  // fields are set in registration order
    content_detail::Compile compile = nullptr;
    FieldSetter::Apply apply = nullptr;
    MemberBytes member;
    content_detail::Check check = nullptr;  // a further rule on the value (a range, a template)
    float low = 0.0f, high = 0.0f;          // the range of FieldInRange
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
    // A new field; "type" and a name taken twice are programming errors.
    FieldInfo& Add(std::string_view fieldName, content_detail::Compile compile,
                   FieldSetter::Apply apply, MemberBytes member);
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
    bool (*accepts)(const ComponentType& type) = nullptr;  // null: any object serves
    std::vector<std::size_t> holder;                       // child indices from the tree's root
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
    // The fields of a record of the given type, from a JSON object.
    std::vector<std::pair<std::size_t, FieldSetter>> CompileRecord(
        const engine::JsonReader& object, CompileContext& context, std::type_index type,
        const std::string& typeName) const;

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

// The same value for every object built.
template <typename V>
class Constant final : public CompiledValue {
public:
    explicit Constant(V value) : value(std::move(value)) {}
    void Set(void* out, const BuildContext&) const override { *static_cast<V*>(out) = value; }

private:
    V value;
};

template <typename V>
CompiledValuePtr MakeConstant(V value) {
    return ShareCompiled(new Constant<V>(std::move(value)));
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

// What reading a pointer field of one C++ type (a T* or an engine::Ref<T>) needs to know of T.
struct PointerType {
    void (*write)(void* out, void* pointer);  // sets the field to a T* (as void*)
    // The object's T found when the object is built; null: T is no scene type, only a
    // configuration asset serves.
    void* (*find)(const BuildContext& context, const ContentPath& path);
    void* (*fromAsset)(const AssetEntry& asset);  // the asset as a T, or null
    // Whether a component type serves as a T; null: any object does (T is the object or its
    // transform).
    bool (*accepts)(const ComponentType& type);
    std::string (*name)();
};

template <typename T>
void* ToVoid(T* pointer) {
    return const_cast<void*>(static_cast<const void*>(pointer));
}
template <typename T>
void WriteRaw(void* out, void* pointer) {
    *static_cast<T**>(out) = static_cast<T*>(pointer);
}
template <typename T>
void WriteRef(void* out, void* pointer) {
    *static_cast<engine::Ref<T>*>(out) = engine::Ref<T>(static_cast<T*>(pointer));
}
template <typename T>
void* Find(const BuildContext& context, const ContentPath& path) {
    return ToVoid(ResolveAs<T>(context, path));
}
template <typename T>
void* FromAsset(const AssetEntry& asset) {
    return ToVoid(asset.As<T>());
}
template <typename T>
bool Accepts(const ComponentType& type) {
    return type.Is<T>();
}

template <typename T, bool isRef>
const PointerType& PointerTypeOf() {
    constexpr bool anyObject =
        std::is_same_v<T, engine::GameObject> || std::is_base_of_v<T, engine::Transform>;
    constexpr bool sceneType = anyObject || std::is_polymorphic_v<T>;
    static const PointerType type = [] {
        PointerType t{nullptr, nullptr, &FromAsset<T>, nullptr, &engine::TypeName<T>};
        if constexpr (isRef)
            t.write = &WriteRef<T>;
        else
            t.write = &WriteRaw<T>;
        if constexpr (sceneType)
            t.find = &Find<T>;
        if constexpr (!anyObject)
            t.accepts = &Accepts<T>;
        return t;
    }();
    return type;
}

// A "@path" reference, a configuration asset "$Name" or null.
CompiledValuePtr CompilePointer(const engine::JsonReader& node, CompileContext& context,
                                const PointerType& type);

// A std::vector, element by element.
template <typename V>
class List final : public CompiledValue {
public:
    explicit List(std::vector<CompiledValuePtr> elements) : elements(std::move(elements)) {}
    void Set(void* out, const BuildContext& context) const override {
        V& list = *static_cast<V*>(out);
        list.clear();
        list.reserve(elements.size());
        for (const CompiledValuePtr& element : elements) {
            typename V::value_type value{};
            element->Set(&value, context);
            list.push_back(std::move(value));
        }
    }

private:
    std::vector<CompiledValuePtr> elements;
};

// A registered record, from a default one and its fields.
template <typename V>
class RecordValue final : public CompiledValue {
public:
    explicit RecordValue(std::vector<std::pair<std::size_t, FieldSetter>> fields)
        : fields(std::move(fields)) {}
    void Set(void* out, const BuildContext& context) const override {
        V& record = *static_cast<V*>(out);
        record = V{};
        for (const auto& field : fields)
            field.second(&record, context);
    }

private:
    std::vector<std::pair<std::size_t, FieldSetter>> fields;
};

// The names of a registered enumeration (by EnumNames<E> or ComponentRegistry::Enum).
const ContentValues::EnumList& RegisteredEnum(const engine::JsonReader& node,
                                              const CompileContext& context, std::type_index type,
                                              const std::string& typeName);

template <typename E>
int32_t ReadEnumValue(const engine::JsonReader& node, CompileContext& context) {
    if constexpr (NamedEnum<E>) {
        (void)context;
        ContentValues::EnumList list;
        for (const auto& [value, name] : EnumNames<E>::entries)
            list.emplace_back(name, static_cast<int32_t>(value));
        return ContentValues::ReadEnum(node, list, engine::TypeName<E>());
    } else {
        const std::string typeName = engine::TypeName<E>();
        return ContentValues::ReadEnum(node, RegisteredEnum(node, context, typeid(E), typeName),
                                       typeName);
    }
}

// Reads one content value for a field of C++ type V.
template <typename V>
CompiledValuePtr CompileValue(const engine::JsonReader& node, CompileContext& context) {
    if constexpr (std::is_same_v<V, bool>) {
        return MakeConstant(node.Bool());
    } else if constexpr (std::is_integral_v<V>) {
        using Limits = std::numeric_limits<V>;
        static_assert(sizeof(V) <= sizeof(int64_t) &&
                      (std::is_signed_v<V> || sizeof(V) < sizeof(int64_t)));
        return MakeConstant(static_cast<V>(ContentValues::ReadInteger(
            node, static_cast<int64_t>(Limits::min()), static_cast<int64_t>(Limits::max()))));
    } else if constexpr (std::is_same_v<V, float>) {
        return MakeConstant(node.Float());
    } else if constexpr (std::is_same_v<V, double>) {
        return MakeConstant(node.Double());
    } else if constexpr (std::is_same_v<V, std::string>) {
        return MakeConstant(node.String());
    } else if constexpr (std::is_same_v<V, engine::Vec2>) {
        return MakeConstant(ContentValues::ReadVec2(node));
    } else if constexpr (std::is_same_v<V, engine::Vec3>) {
        return MakeConstant(ContentValues::ReadVec3(node));
    } else if constexpr (std::is_same_v<V, engine::Vec4>) {
        return MakeConstant(ContentValues::ReadVec4(node));
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        return MakeConstant(ContentValues::ReadColor(node));
    } else if constexpr (std::is_same_v<V, engine::Quat>) {
        return MakeConstant(ContentValues::ReadEuler(node));
    } else if constexpr (std::is_same_v<V, engine::Curve>) {
        return MakeConstant(CurveReader::Read(node));
    } else if constexpr (std::is_enum_v<V>) {
        return MakeConstant(static_cast<V>(ReadEnumValue<V>(node, context)));
    } else if constexpr (std::is_pointer_v<V>) {
        return CompilePointer(node, context, PointerTypeOf<std::remove_pointer_t<V>, false>());
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        static_assert(std::is_base_of_v<engine::Object, T>, "Ref<T> holds scene objects only");
        return CompilePointer(node, context, PointerTypeOf<T, true>());
    } else if constexpr (IsVector<V>::value) {
        using Element = typename V::value_type;
        node.ExpectArray();
        std::vector<CompiledValuePtr> elements;
        for (std::size_t i = 0; i < node.Size(); ++i)
            elements.push_back(CompileValue<Element>(node.At(i), context));
        return ShareCompiled(new List<V>(std::move(elements)));
    } else if constexpr (std::is_class_v<V>) {
        return ShareCompiled(new RecordValue<V>(
            context.registry.CompileRecord(node, context, typeid(V), engine::TypeName<V>())));
    } else {
        static_assert(kAlwaysFalse<V>, "this field type cannot be read from content");
    }
}

// The plain value types are compiled once, in ComponentRegistry.cpp.
extern template CompiledValuePtr CompileValue<bool>(const engine::JsonReader&, CompileContext&);
extern template CompiledValuePtr CompileValue<int>(const engine::JsonReader&, CompileContext&);
extern template CompiledValuePtr CompileValue<float>(const engine::JsonReader&, CompileContext&);
extern template CompiledValuePtr CompileValue<double>(const engine::JsonReader&, CompileContext&);
extern template CompiledValuePtr CompileValue<std::string>(const engine::JsonReader&,
                                                           CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Vec2>(const engine::JsonReader&,
                                                            CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Vec3>(const engine::JsonReader&,
                                                            CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Vec4>(const engine::JsonReader&,
                                                            CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Color>(const engine::JsonReader&,
                                                             CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Quat>(const engine::JsonReader&,
                                                            CompileContext&);
extern template CompiledValuePtr CompileValue<engine::Curve>(const engine::JsonReader&,
                                                             CompileContext&);

// Writes a compiled value into a data member of the T at `target`.
template <typename T, typename M, typename B>
void ApplyMember(void* target, const MemberBytes& member, const CompiledValue& value,
                 const BuildContext& context) {
    value.Set(&(static_cast<T*>(target)->*member.As<M B::*>()), context);
}

// Hands a compiled value to a setter of the T at `target`.
template <typename T, typename V, typename B>
void ApplySetter(void* target, const MemberBytes& member, const CompiledValue& value,
                 const BuildContext& context) {
    std::remove_cvref_t<V> v{};
    value.Set(&v, context);
    (static_cast<T*>(target)->*member.As<void (B::*)(V)>())(v);
}

// The further rules of FieldInRange and TemplateName.
void CheckRange(const FieldInfo& field, const engine::JsonReader& value,
                const CompileContext& context);
void CheckTemplateName(const FieldInfo& field, const engine::JsonReader& value,
                       const CompileContext& context);

}  // namespace content_detail

// Declares the fields of one registered type.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(&info) {}

    // A data member: `.Field("radius", &SphereCollider::radius)`.
    template <typename M, typename B>
    TypeBuilder& Field(std::string_view name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        static_assert(!std::is_function_v<M>, "use Property for a setter");
        info->Add(name, &content_detail::CompileValue<M>, &content_detail::ApplyMember<T, M, B>,
                  MemberBytes::Of(member));
        return *this;
    }

    // A value handed to a setter: `.Property("value", &Slider::SetValue)`.
    template <typename V, typename B>
    TypeBuilder& Property(std::string_view name, void (B::*setter)(V)) {
        static_assert(std::is_base_of_v<B, T>, "the setter belongs to another type");
        info->Add(name, &content_detail::CompileValue<std::remove_cvref_t<V>>,
                  &content_detail::ApplySetter<T, V, B>, MemberBytes::Of(setter));
        return *this;
    }

    // A number that must lie in [low, high]: anything else is refused at load.
    template <typename B>
    TypeBuilder& FieldInRange(std::string_view name, float B::*member, float low, float high) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        FieldInfo& field =
            info->Add(name, &content_detail::CompileValue<float>,
                      &content_detail::ApplyMember<T, float, B>, MemberBytes::Of(member));
        field.check = &content_detail::CheckRange;
        field.low = low;
        field.high = high;
        return *this;
    }

    // A string naming a template; an unknown name is refused at load (so that a pool filled
    // later cannot fail).
    template <typename B>
    TypeBuilder& TemplateName(std::string_view name, std::string B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        FieldInfo& field =
            info->Add(name, &content_detail::CompileValue<std::string>,
                      &content_detail::ApplyMember<T, std::string, B>, MemberBytes::Of(member));
        field.check = &content_detail::CheckTemplateName;
        return *this;
    }

private:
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
