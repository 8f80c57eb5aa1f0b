#pragma once

class ComponentRegistry;

// The camera controller, the virtual cameras and the director on the rendering camera.
void RegisterCameraContent(ComponentRegistry& registry);
