/*
 * Turns JSON content into compiled setters that are later run on each object built. Registration
 * code fills name, record, enumeration and asset tables; loading then looks JSON members up in
 * them, and each matching field's compile function produces a value that is bound to its apply
 * function. Types must therefore be registered before content that uses them is compiled. Mistakes
 * in registration throw std::logic_error, while bad content is reported through the JSON reader at
 * the offending node. References to scene objects are only queued for checking here, since their
 * targets are found at build time.
 */
#include "game/scene/ComponentRegistry.h"

#include <cstdio>

#include <algorithm>

#include <nlohmann/json.hpp>

// The returned reference points into the fields vector, so the next Add may invalidate it.
// FieldInRange and TemplateName write their check and limits through it at once.
FieldInfo& TypeInfo::Add(std::string_view fieldName, content_detail::Compile compile,
                         FieldSetter::Apply apply, MemberBytes member) {
    if (fieldName == "type")
        throw std::logic_error("\"type\" names the component type; pick another field name");
    if (FindField(fieldName))
        throw std::logic_error(name + " already has a field \"" + std::string(fieldName) + "\"");
    FieldInfo field;
    field.name = std::string(fieldName);
    // Taken before the push, so the first field gets 0 and the third gets 2.
    field.order = fields.size();
    field.compile = compile;
    field.apply = apply;
    field.member = member;
    fields.push_back(std::move(field));
    return fields.back();
}

// Runs before Register stores anything, so a refused name leaves the registry as it was.
void ComponentRegistry::CheckNewName(const std::string& name) const {
    if (name.empty())
        throw std::logic_error("a component type needs a name");
    if (name == "Transform") {
        throw std::logic_error(
            "the transform is set through an object's position, rotation and scale");
    }
    if (FindComponent(name))
        throw std::logic_error("component type registered twice: " + name);
}

void ComponentRegistry::AfterLoad(std::function<void(const ContentLoader&)> check) {
    loadChecks.push_back(std::move(check));
}

// Components are held by unique_ptr, so the returned pointer survives later registrations.
const ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
    for (const auto& type : components) {
        if (type->name == name)
            return type.get();
    }
    return nullptr;
}

const RecordType* ComponentRegistry::FindRecord(std::type_index type) const {
    auto it = records.find(type);
    return it == records.end() ? nullptr : it->second.get();
}

const ContentValues::EnumList* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

// Entries are stored by value: registering another asset may move them, so don't keep this pointer
// across registrations.
const AssetEntry* ComponentRegistry::FindAssetEntry(std::string_view name) const {
    for (const AssetEntry& entry : assets) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& type : components)
        names.push_back(type->name);
    return names;
}

// Members are read in document order but returned in registration order. If content gives the
// fields of order 2 and then 0, the result applies 0 first, so a setter can rely on fields
// registered before it.
std::vector<std::pair<std::size_t, FieldSetter>> ComponentRegistry::CompileFields(
    const TypeInfo& type, const engine::JsonReader& object, CompileContext& context,
    std::string_view skip, std::string_view kind) const {
    std::vector<std::pair<std::size_t, FieldSetter>> out;
    for (auto it = object.Node().begin(); it != object.Node().end(); ++it) {
        const std::string& key = it.key();
        if (!skip.empty() && key == skip)
            continue;
        engine::JsonReader value = object[key];
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            // Fail must not return, because field is dereferenced just below.
            value.Fail("unknown field \"" + key + "\" of " + std::string(kind) + " " + type.name);
        }
        // The extra rule sees the raw JSON value, before anything is compiled from it.
        if (field->check)
            field->check(*field, value, context);
        out.emplace_back(field->order,
                         FieldSetter{field->apply, field->member, field->compile(value, context)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::vector<std::pair<std::size_t, FieldSetter>> ComponentRegistry::CompileRecord(
    const engine::JsonReader& object, CompileContext& context, std::type_index type,
    const std::string& typeName) const {
    const RecordType* record = FindRecord(type);
    if (!record)
        object.Fail("the type " + typeName + " is not registered as a record");
    // Without this test a null would iterate as an empty object and give a default record, and an
    // array's elements have no keys to read.
    if (!object.IsObject()) {
        object.Fail("expected a " + record->name + " object, found " +
                    engine::DescribeJson(object.Node()));
    }
    return CompileFields(*record, object, context, "", "record");
}

namespace content_detail {

namespace {

// A number for a message, without trailing zeros.
std::string FormatNumber(double value) {
    // %g keeps six significant digits: 0.5 prints as "0.5" and 10 as "10". Even the longest double
    // fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A pointer fixed at load, or found through a path at each build.
class PointerValue final : public CompiledValue {
public:
    using Write = void (*)(void* out, void* pointer);
    using Find = void* (*)(const BuildContext& context, const ContentPath& path);
    PointerValue(Write write, Find find, void* fixed, ContentPath path)
        : write(write), find(find), fixed(fixed), path(std::move(path)) {}
    void Set(void* out, const BuildContext& context) const override {
        // A find that yields null is still written, so the field is then set to null rather than
        // left alone.
        write(out, find ? find(context, path) : fixed);
    }

private:
    Write write;
    Find find;
    // Holds an address that was converted from exactly the field's T*. The write function casts it
    // back to T*, so storing a pointer to a derived or base type here would give a wrong address
    // under multiple inheritance.
    void* fixed;
    ContentPath path;
};

}  // namespace

CompiledValuePtr CompilePointer(const engine::JsonReader& node, CompileContext& context,
                                const PointerType& type) {
    if (node.IsNull())
        return ShareCompiled(new PointerValue(type.write, nullptr, nullptr, ContentPath{}));
    if (!ContentValues::IsString(node)) {
        node.Fail(
            "expected a reference \"@path\", a configuration asset \"$Name\" or null, found " +
            engine::DescribeJson(node.Node()));
    }
    const std::string text = node.String();
    if (!text.empty() && text[0] == '$') {
        // The "$" is dropped before the lookup: "$ResourceCatalogue" finds the asset registered as
        // "ResourceCatalogue".
        const AssetEntry* asset = context.registry.FindAssetEntry(std::string_view(text).substr(1));
        if (!asset)
            node.Fail("unknown configuration asset \"" + text + "\"");
        // The asset is matched by throwing its pointer and catching it as the wanted type, so an
        // asset derived from that type also serves, with its address adjusted.
        void* instance = type.fromAsset(*asset);
        if (!instance)
            node.Fail("\"" + text + "\" is a " + asset->typeName + ", not a " + type.name());
        return ShareCompiled(new PointerValue(type.write, nullptr, instance, ContentPath{}));
    }
    if (!ContentPath::IsReference(text)) {
        node.Fail(
            "expected a reference \"@path\", a configuration asset \"$Name\" or null, found " +
            engine::DescribeJson(node.Node()));
    }
    // There is no find function when the type is neither polymorphic, the game object nor its
    // transform.
    if (!type.find)
        node.Fail("a " + type.name() + " is a configuration asset: expected \"$Name\"");
    ContentPath path = ContentPath::Parse(node);
    // The check takes its own copy of the path, which is why the path can be moved into the value
    // at the end. It also records the current holder, since the check runs after this context has
    // moved on.
    ReferenceCheck check{path, node.File(), node.Path(), "", type.accepts, context.holder};
    if (type.accepts)
        check.wanted = type.name();
    context.checks.push_back(std::move(check));
    return ShareCompiled(new PointerValue(type.write, type.find, nullptr, std::move(path)));
}

// The list belongs to the registry; calling Enum again for the same type refills it in place.
const ContentValues::EnumList& RegisteredEnum(const engine::JsonReader& node,
                                              const CompileContext& context, std::type_index type,
                                              const std::string& typeName) {
    const ContentValues::EnumList* list = context.registry.FindEnum(type);
    if (!list)
        node.Fail("the enumeration " + typeName + " has no registered names");
    return *list;
}

void CheckRange(const FieldInfo& field, const engine::JsonReader& value, const CompileContext&) {
    const float v = value.Float();
    // Both ends are allowed: with 0 to 1, 1 passes and 1.5 fails. The negated form also refuses
    // NaN, for which every comparison is false.
    if (!(v >= field.low && v <= field.high)) {
        value.Fail("must be from " + FormatNumber(field.low) + " to " + FormatNumber(field.high) +
                   ", not " + FormatNumber(v));
    }
}

void CheckTemplateName(const FieldInfo&, const engine::JsonReader& value,
                       const CompileContext& context) {
    const std::string templateName = value.String();
    // With no lookup function set, every name is refused; calling an empty std::function would
    // throw std::bad_function_call instead.
    if (!context.hasTemplate || !context.hasTemplate(templateName))
        value.Fail("no template named \"" + templateName + "\"");
}

// These match the extern template declarations in the header. Removing one here but not there
// leaves files that use the type with an unresolved symbol at link time.
template CompiledValuePtr CompileValue<bool>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<int>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<float>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<double>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<std::string>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Vec2>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Vec3>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Vec4>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Color>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Quat>(const engine::JsonReader&, CompileContext&);
template CompiledValuePtr CompileValue<engine::Curve>(const engine::JsonReader&, CompileContext&);

}  // namespace content_detail

// Pass only a freshly allocated value: wrapping the same pointer twice would delete it twice.
// Deletion goes through the base class, which relies on its virtual destructor.
CompiledValuePtr ShareCompiled(const CompiledValue* value) {
    return CompiledValuePtr(value);
}
