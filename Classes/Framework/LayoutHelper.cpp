/*
 * Reads layout files through the engine's reader and attaches the resulting roots to screens.
 * ReadLayout() serves a screen's first layout, and the loader library it returns can go to
 * AddLayout(), so loaders registered for the first read apply again. The animated-node overloads
 * build on each other: the one with a position calls the one with a parent, which calls the one
 * that reads and wraps. A failed read comes back as null before anything is attached.
 */
#include "Framework/LayoutHelper.h"

#include "Framework/LayoutAnimationObject.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Layer.h"

engine::Node* LayoutHelper::CreateLayout(const char* file, const char* className,
                                         engine::NodeLoader* loader, engine::Layer* owner,
                                         int zOrder) {
    return ReadLayout(file, className, loader, owner, zOrder).root;
}

LayoutHelper::LayoutRead LayoutHelper::ReadLayout(const char* file, const char* className,
                                                  engine::NodeLoader* loader, engine::Layer* owner,
                                                  int zOrder) {
    LayoutRead read;
    if (file == nullptr || owner == nullptr) {
        engine::log("LayoutHelper: a layout needs a file and an owner");
        return read;
    }
    read.loaderLibrary = engine::NodeLoaderLibrary::createWithDefaults();
    // The custom loader needs both its class name and the loader itself; with either one null the
    // layout is read with the defaults alone.
    if (className != nullptr && loader != nullptr)
        read.loaderLibrary->registerNodeLoader(className, loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(read.loaderLibrary);
    read.root = reader->readFile(file, owner);
    // After a failed read the loader library is already set while the root is null, so callers
    // must test the root to learn whether the layout loaded.
    if (read.root == nullptr) return read;  // the reader logged why
    read.animationManager = reader->getAnimationManager();
    AddChild(owner, read.root, zOrder);
    return read;
}

engine::Node* LayoutHelper::AddLayout(const char* file, engine::NodeLoaderLibrary* library,
                                      engine::Layer* owner, int zOrder) {
    if (file == nullptr || library == nullptr || owner == nullptr) {
        engine::log("LayoutHelper: a second layout needs a file, a loader library and an owner");
        return nullptr;
    }
    engine::Node* root = engine::LayoutReader::create(library)->readFile(file, owner);
    if (root == nullptr) return nullptr;  // the reader logged why
    AddChild(owner, root, zOrder);
    return root;
}

LayoutAnimationObject* LayoutHelper::CreateLayoutAnimationObject(std::string file,
                                                                 engine::Ref* owner,
                                                                 std::string batchTexture) {
    // The owner serves only the read here, and the new node is attached to nothing. It is
    // autoreleased, so the caller must add or retain it before the pool drains.
    engine::LayoutReader* reader =
        engine::LayoutReader::create(engine::NodeLoaderLibrary::createWithDefaults());
    engine::Node* root = reader->readFile(file, owner);
    if (root == nullptr) return nullptr;  // the reader logged why
    return LayoutAnimationObject::create(root, reader->getAnimationManager(), batchTexture);
}

LayoutAnimationObject* LayoutHelper::CreateLayoutAnimationObject(std::string file,
                                                                 engine::Layer* parent,
                                                                 bool visible, int zOrder,
                                                                 std::string batchTexture) {
    if (parent == nullptr) {
        engine::log("LayoutHelper: %s needs a parent layer", file.c_str());
        return nullptr;
    }
    // Three arguments select the overload that takes a Ref owner, so this does not call itself.
    // The parent is passed as the owner and also receives the node below.
    LayoutAnimationObject* object = CreateLayoutAnimationObject(file, parent, batchTexture);
    if (object == nullptr) return nullptr;
    AddChild(parent, object, zOrder);
    if (!visible) object->setVisible(false);
    return object;
}

LayoutAnimationObject* LayoutHelper::CreateLayoutAnimationObject(std::string file,
                                                                 engine::Layer* parent,
                                                                 engine::Vec2 position,
                                                                 bool visible, int zOrder,
                                                                 std::string batchTexture) {
    LayoutAnimationObject* object =
        CreateLayoutAnimationObject(std::move(file), parent, visible, zOrder, batchTexture);
    // The position is set on the wrapping node, so the layout root's own position inside it stays
    // as the file gave it.
    if (object != nullptr) object->setPosition(position);
    return object;
}

void LayoutHelper::AddChild(engine::Node* parent, engine::Node* child, int zOrder) {
    // The default value is a marker and not a depth: -11111 takes the one-argument addChild, while
    // 0 is passed on as an explicit z-order. A node therefore cannot be placed at -11111 through
    // this helper.
    if (zOrder == kDefaultZOrder)
        parent->addChild(child);
    else
        parent->addChild(child, zOrder);
}
