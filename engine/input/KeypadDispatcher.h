#pragma once

#include <vector>

namespace engine {

class Layer;

/// Sends the back key to the one layer that registered last: the screen on top.
class KeypadDispatcher {
public:
    /// Registers `layer` (not retained); registering again moves it to the top.
    void addDelegate(Layer* layer);
    void removeDelegate(Layer* layer);
    /// Calls `keyBackClicked` of the top layer, if any. Returns whether one got it.
    bool dispatchBackClicked();
    /// The layer that would receive the back key now, or null.
    Layer* top() const { return layers_.empty() ? nullptr : layers_.back(); }

private:
    std::vector<Layer*> layers_;
};

}  // namespace engine
