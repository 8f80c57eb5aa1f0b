#pragma once

class ComponentRegistry;

// The catalogue's content name ("$ResourceCatalogue") and file below the content folder.
inline constexpr const char* ResourcesCatalogueAsset = "ResourceCatalogue";
inline constexpr const char* ResourcesCatalogueFile = "resources.json";

// Registers the component types of resources and carrying, the floating numbers and the
// particle effects with their content fields, and the catalogue asset with its after-load
// check (it reads resources.json and refuses it when a resource type has no entry or a named
// template does not exist).
void RegisterResourcesContent(ComponentRegistry& r);
