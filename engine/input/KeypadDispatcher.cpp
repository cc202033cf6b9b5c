/*
 * Keeps the registered layers in order, latest last, and gives the back key to the last one alone.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

void KeypadDispatcher::addDelegate(Layer* layer) {
    // Keeps a layer from being listed twice: registering A, B, then A again leaves B, A.
    removeDelegate(layer);
    layers_.push_back(layer);
}

void KeypadDispatcher::removeDelegate(Layer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

bool KeypadDispatcher::dispatchBackClicked() {
    if (layers_.empty()) return false;
    RefPtr<Layer> layer = layers_.back();  // alive even if the handler removes it
    layer->keyBackClicked();
    return true;
}

}  // namespace engine
