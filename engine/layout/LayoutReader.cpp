/*
 * Turns the JSON text of a layout into a node tree and an animation manager for it. The document
 * is checked first, then nodes are built from the root down while their ids and names are
 * collected, and the timelines come last because their tracks look nodes up in those tables.
 * Faults in the tree's structure go into a problem list and make the read return null; lesser
 * faults are logged and cost one property, track or key. Owner, root, file name and tables are
 * fields that hold for one read, so a reader handles one layout at a time.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/actions/Action.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutNodeProperties.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr int kFormatVersion = 1;  // the "version" this reader understands
// Keys of a node that the reader handles itself, not its loader.
const char* const kReaderKeys[] = {"class", "children", "memberName", "memberTarget", "id", "z"};

// Pairs a property's spelling in the file with its enum value; readTrack refuses a track whose
// property is not in the table.
struct PropertyName {
    const char* name;
    TimelineProperty property;
};
const PropertyName kTimelineProperties[] = {
    {"position", TimelineProperty::Position},       {"scale", TimelineProperty::Scale},
    {"rotation", TimelineProperty::Rotation},       {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible},         {"color", TimelineProperty::Color},
    {"spriteFrame", TimelineProperty::SpriteFrame},
};

// The same pairing for the "easing" of a keyframe.
struct EasingName {
    const char* name;
    TimelineEasing easing;
};
const EasingName kEasings[] = {
    {"linear", TimelineEasing::Linear},       {"instant", TimelineEasing::Instant},
    {"easeIn", TimelineEasing::EaseIn},       {"easeOut", TimelineEasing::EaseOut},
    {"easeInOut", TimelineEasing::EaseInOut}, {"backIn", TimelineEasing::BackIn},
    {"backOut", TimelineEasing::BackOut},
};

// Accepts finite seconds from 0 up. On failure `out` keeps its value.
bool readTime(const Json::Value& v, double* out) {
    if (!v.isNumeric() || !std::isfinite(v.asDouble()) || v.asDouble() < 0) return false;
    *out = v.asDouble();
    return true;
}

}  // namespace

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    auto* r = new LayoutReader;
    r->library_ = library;
    // Made once here and used by readNode for each class the library has no loader for.
    r->fallbackLoader_ = NodeLoader::loader();
    r->autorelease();
    return r;
}

LayoutReader::~LayoutReader() = default;

// Percentages on the root node refer to the director's window size, or to a default Size when no
// director exists yet.
Node* LayoutReader::readFile(const std::string& file, Ref* owner) {
    Director* d = Director::existingInstance();
    return readFile(file, owner, d ? d->getWinSize() : Size());
}

Node* LayoutReader::readFile(const std::string& file, Ref* owner, const Size& parentSize) {
    std::string text;
    if (!FileUtils::getInstance()->getContents(file, &text)) {
        log("LayoutReader: cannot read the layout file %s", file.c_str());
        return nullptr;
    }
    return readString(text, file, owner, parentSize);
}

Node* LayoutReader::readString(const std::string& text, const std::string& sourceName, Ref* owner,
                               const Size& parentSize) {
    if (!library_) {
        log("LayoutReader: %s: the reader has no loader library", sourceName.c_str());
        return nullptr;
    }
    Json::Value doc;
    JsonTextOptions options;
    // Asks the parser to refuse an object that has the same key twice, where otherwise one of the
    // two values would be lost without a word.
    options.rejectDupKeys = true;
    std::string error;
    if (!parseJsonText(text, &doc, &error, options)) {
        log("LayoutReader: %s is not valid JSON: %s", sourceName.c_str(), error.c_str());
        return nullptr;
    }
    if (!doc.isObject() || !doc["root"].isObject()) {
        log("LayoutReader: %s: the layout has no \"root\" node object", sourceName.c_str());
        return nullptr;
    }
    // A missing version is accepted. isMember is asked first because indexing a Json::Value that
    // is not const adds the missing key as null, and a null version would then be refused.
    if (doc.isMember("version") &&
        (!doc["version"].isInt() || doc["version"].asInt() != kFormatVersion)) {
        log("LayoutReader: %s: unsupported layout version (this reader reads version %d)",
            sourceName.c_str(), kFormatVersion);
        return nullptr;
    }

    // Drops whatever an earlier read left, so that ids and names from another layout cannot match
    // here.
    clearReadState();
    file_ = sourceName;
    owner_ = owner;
    // The counted pointer holds the tree while the timelines are read and lets go of it on
    // failure.
    RefPtr<Node> root = readNode(doc["root"], nullptr, nullptr, parentSize, "root");
    std::vector<LayoutTimeline> timelines;
    // Both tests are needed: when a child fails, readNode still returns the partly built parent,
    // so a root that is not null does not prove success.
    bool ok = root && problems_.empty();
    // This fails when "timelines" is not an array. A bad timeline, track or key inside the array
    // is logged and left out, and the layout still loads.
    if (ok && doc.isMember("timelines"))
        ok = readTimelines(doc["timelines"], parentSize, &timelines);
    std::string autoplay;
    if (ok && doc.isMember("autoplay")) {
        if (!doc["autoplay"].isString()) {
            log("LayoutReader: %s: \"autoplay\" must name a timeline", file_.c_str());
        } else {
            autoplay = doc["autoplay"].asString();
            // An unknown name is logged and cleared, so the layout loads without playing anything.
            // The check has to come before the list is moved into the manager.
            bool known = std::any_of(timelines.begin(), timelines.end(),
                                     [&](const LayoutTimeline& t) { return t.name == autoplay; });
            if (!known) {
                log("LayoutReader: %s: the autoplay timeline \"%s\" does not exist", file_.c_str(),
                    autoplay.c_str());
                autoplay.clear();
            }
        }
    }
    if (!ok) {
        for (const auto& p : problems_)
            log("LayoutReader: %s: %s", file_.c_str(), p.c_str());
        clearReadState();
        return nullptr;
    }
    // Checked after the whole list is read, because a timeline may chain to one that is defined
    // later. The name stays as it is; the manager finds no such timeline at the end and simply
    // stops.
    for (const auto& t : timelines)
        if (!t.next.empty() &&
            std::none_of(timelines.begin(), timelines.end(),
                         [&](const LayoutTimeline& o) { return o.name == t.next; }))
            log("LayoutReader: %s: timeline \"%s\" chains to the unknown timeline \"%s\"",
                file_.c_str(), t.name.c_str(), t.next.c_str());

    animationManager_ = LayoutAnimationManager::create(root.get(), std::move(timelines), autoplay);
    // Starting here applies the values at time 0 before the caller gets the root, so the nodes do
    // not show their unanimated state first.
    if (!autoplay.empty()) animationManager_->runTimeline(autoplay);
    clearReadState();
    return root.get();  // autoreleased by its loader's create(); it owns the manager
}

// The node and owner pointers are not needed after a read and could outlive their objects.
// `animationManager_` is left alone because it is a result of the read.
void LayoutReader::clearReadState() {
    owner_ = nullptr;
    root_ = nullptr;
    file_.clear();
    ids_.clear();
    names_.clear();
    problems_.clear();
}

// ---- nodes -----------------------------------------------------------------------------------

Node* LayoutReader::readNode(const Json::Value& json, NodeLoader* parentLoader, Node* parent,
                             const Size& parentSize, const std::string& path) {
    // Through a const Json::Value a missing key reads as null, so a missing class and a class of
    // the wrong type both fail isString.
    if (!json.isObject() || !json["class"].isString()) {
        problems_.push_back("node " + path + " has no \"class\" string");
        return nullptr;
    }
    const std::string className = json["class"].asString();
    // The path grows with each level: child 0 of class B under a root of class A is
    // "root(A)/0(B)", which is how log lines name it.
    const std::string here = path + "(" + className + ")";
    NodeLoader* loader = library_->getNodeLoader(className);
    if (!loader) {
        log("LayoutReader: %s: node %s: no loader for class \"%s\"; a plain node stands in",
            file_.c_str(), here.c_str(), className.c_str());
        loader = fallbackLoader_.get();
    }
    Node* node = loader->createNode();
    if (!node) {
        problems_.push_back("node " + here + ": its loader could not make the node");
        return nullptr;
    }
    // Set before the properties are loaded, because a loader may resolve a selector whose target
    // is "root" while it reads them, even on the root node itself.
    if (!parent) root_ = node;

    // The reader's own keys are marked up front so that the check for unknown keys below does not
    // report them.
    LayoutNodeProperties properties(json, this, file_, here, parentSize);
    for (const char* key : kReaderKeys)
        properties.markUsed(key);
    loader->loadProperties(node, properties);

    // These are read straight from the JSON and not marked as used, so a "selector" that the
    // loader does not take is still reported as unknown.
    std::string memberName, selector;
    if (json["memberName"].isString()) memberName = json["memberName"].asString();
    if (json["selector"].isString()) selector = json["selector"].asString();
    // A name set by the loader wins, then the member name, then the selector. That makes a button
    // with a selector and nothing else reachable for timelines.
    if (node->getName().empty()) node->setName(!memberName.empty() ? memberName : selector);
    if (!node->getName().empty()) names_.emplace(node->getName(), node);
    // The first node with an id keeps it. A later one with the same id stays in the tree and can
    // still be found by its name.
    if (json.isMember("id")) {
        if (!json["id"].isString() || json["id"].asString().empty())
            properties.warn("id", "expected a non-empty string");
        else if (!ids_.emplace(json["id"].asString(), node).second)
            properties.warn("id", "used by an earlier node; this one cannot be animated by it");
    }
    // Runs after the loader has read its keys; any earlier and valid properties would be reported
    // as unknown.
    for (const std::string& key : properties.unusedKeys())
        properties.warn(key.c_str(), "unknown property for class " + className + ", ignored");

    int zOrder = 0;
    if (json.isMember("z")) {
        if (json["z"].isInt())
            zOrder = json["z"].asInt();
        else
            properties.warn("z", "expected a whole number");
    }
    // The parent's loader does the adding, since it decides where children go. The root has
    // neither parent nor parent loader, hence the test.
    if (parent) parentLoader->addChild(parent, node, zOrder);

    // Comes after the node was handed to its parent and before its children are read, so the owner
    // gets a parent member ahead of the members below it.
    offerMember(node, properties);

    if (json.isMember("children")) {
        const Json::Value& children = json["children"];
        if (!children.isArray()) {
            problems_.push_back("node " + here + ": \"children\" must be an array");
            return node;
        }
        // Asked after the node's own properties are loaded, since the size its loader answers may
        // depend on them. Percentages in the children refer to it.
        const Size childSpace = loader->childSpaceSize(node);
        for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
            std::ostringstream childPath;
            childPath << here << "/" << i;
            // The result can be ignored, because each null return of readNode also adds a problem
            // and the next line looks at the list.
            readNode(children[i], loader, node, childSpace, childPath.str());
            // The first structural problem ends the read at each level on the way up, so no more
            // nodes are built for a tree that will be dropped.
            if (!problems_.empty()) return node;
        }
    }
    return node;
}

// An empty kind means the owner, which may itself be null. Callers pass the result to
// dynamic_cast, which turns null into null, so they need no test of their own.
Ref* LayoutReader::targetFor(const std::string& kind, const LayoutNodeProperties& where,
                             const char* key) {
    if (kind.empty() || kind == "owner") return owner_;
    if (kind == "root") return root_;
    where.warn(key, "the target must be \"owner\" or \"root\"");
    return nullptr;
}

void LayoutReader::offerMember(Node* node, LayoutNodeProperties& properties) {
    const Json::Value* name = properties.take("memberName");
    if (!name) return;
    if (!name->isString() || name->asString().empty()) {
        properties.warn("memberName", "expected a non-empty string");
        return;
    }
    std::string kind = "owner";
    // A "memberTarget" that is not a string leaves the owner as the target.
    if (const Json::Value* t = properties.take("memberTarget")) {
        if (t->isString()) kind = t->asString();
    }
    Ref* target = targetFor(kind, properties, "memberTarget");
    // The interface is unrelated to Ref, so this cast asks the object's real class whether it
    // implements both. It also gives null for a null target.
    auto* assigner = dynamic_cast<LayoutMemberAssigner*>(target);
    if (!assigner) {
        properties.warn("memberName", "member \"" + name->asString() + "\": the " + kind +
                                          " assigns no members; left unbound");
        return;
    }
    if (!assigner->onAssignMemberVariable(target, name->asString().c_str(), node))
        properties.warn("memberName",
                        "member \"" + name->asString() + "\" was not bound by the " + kind);
}

MenuCallback LayoutReader::resolveMenuSelector(const std::string& name,
                                               const std::string& targetKind,
                                               const LayoutNodeProperties& where) {
    Ref* target = targetFor(targetKind, where, "selectorTarget");
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target);
    MenuCallback callback;
    // A missing target, a target that resolves nothing and an unknown name all end in an empty
    // callback and the one warning below. A bad target kind is logged by targetFor as well.
    if (resolver) callback = resolver->onResolveMenuItemSelector(target, name.c_str());
    if (!callback)
        where.warn("selector", "no handler for \"" + name + "\" in the " +
                                   (targetKind.empty() ? "owner" : targetKind));
    return callback;
}

// Unlike the menu version this does not report a missing handler; the caller gets an empty
// callback and decides what to make of it.
ControlCallback LayoutReader::resolveControlSelector(const std::string& name,
                                                     const std::string& targetKind,
                                                     const LayoutNodeProperties& where) {
    Ref* target = targetFor(targetKind, where, "controlSelectorTarget");
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target);
    return resolver ? resolver->onResolveControlSelector(target, name.c_str()) : ControlCallback();
}

// ---- timelines -------------------------------------------------------------------------------

Node* LayoutReader::lookupNode(const std::string& key, const std::string& where) {
    // An id beats a name: if one node has the id "door" and another is named "door", the first is
    // used.
    auto id = ids_.find(key);
    if (id != ids_.end()) return id->second;
    // Names need not be unique. Nodes were entered parent first and then children in array order,
    // and a name shared by several is logged as ambiguous.
    auto range = names_.equal_range(key);
    if (range.first == range.second) {
        log("LayoutReader: %s: %s: no node has the id or name \"%s\"", file_.c_str(), where.c_str(),
            key.c_str());
        return nullptr;
    }
    if (std::next(range.first) != range.second)
        log("LayoutReader: %s: %s: several nodes are named \"%s\"; the first one is used "
            "(give it an \"id\")",
            file_.c_str(), where.c_str(), key.c_str());
    return range.first->second;
}

bool LayoutReader::readTimelines(const Json::Value& list, const Size& rootParentSize,
                                 std::vector<LayoutTimeline>* out) {
    if (!list.isArray()) {
        problems_.push_back("\"timelines\" must be an array");
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& t = list[i];
        std::string where = "timeline " + std::to_string(i);
        if (!t.isObject() || !t["name"].isString() || t["name"].asString().empty()) {
            log("LayoutReader: %s: %s has no name; skipped", file_.c_str(), where.c_str());
            continue;
        }
        LayoutTimeline timeline;
        timeline.name = t["name"].asString();
        where = "timeline \"" + timeline.name + "\"";
        // The manager finds timelines by name and would never reach a second one with the same
        // name, so it is left out here.
        if (std::any_of(out->begin(), out->end(),
                        [&](const LayoutTimeline& o) { return o.name == timeline.name; })) {
            log("LayoutReader: %s: %s is defined twice; the first one is kept", file_.c_str(),
                where.c_str());
            continue;
        }
        if (t.isMember("next")) {
            if (t["next"].isString())
                timeline.next = t["next"].asString();
            else
                log("LayoutReader: %s: %s: \"next\" must be a name", file_.c_str(), where.c_str());
        }
        // Absent "tracks" or "callbacks" read as null, and the loops then do nothing. A timeline
        // without tracks is valid and just runs for its duration.
        const Json::Value& tracks = t["tracks"];
        for (Json::ArrayIndex k = 0; tracks.isArray() && k < tracks.size(); ++k) {
            TimelineTrack track;
            if (readTrack(tracks[k], where + " track " + std::to_string(k), rootParentSize, &track))
                timeline.tracks.push_back(std::move(track));
        }
        const Json::Value& keys = t["callbacks"];
        for (Json::ArrayIndex k = 0; keys.isArray() && k < keys.size(); ++k) {
            TimelineCallbackKey key;
            if (readCallbackKey(keys[k], where + " callback " + std::to_string(k), &key))
                timeline.callbacks.push_back(std::move(key));
        }
        // The manager walks the keys once with an index and stops at the first that is not due, so
        // they must be in time order. The stable sort keeps file order for keys at the same time.
        std::stable_sort(timeline.callbacks.begin(), timeline.callbacks.end(),
                         [](const TimelineCallbackKey& a, const TimelineCallbackKey& b) {
                             return a.time < b.time;
                         });
        // Without a duration a timeline lasts until its last keyframe or callback key.
        double last = 0;
        // back() is the latest keyframe because readTrack sorts them, and it exists because
        // readTrack refuses an empty list. Tracks ending at 0.8 and 1.2 s with a callback at 1.5 s
        // give 1.5.
        for (const auto& track : timeline.tracks)
            last = std::max(last, track.keyframes.back().time);
        for (const auto& key : timeline.callbacks)
            last = std::max(last, key.time);
        // A duration longer than the last key is kept: with 2 s and a last key at 1.5 s, the
        // timeline completes at 2 s. A shorter one cuts off the later keys, which is logged.
        if (t.isMember("duration")) {
            if (!readTime(t["duration"], &timeline.duration)) {
                log("LayoutReader: %s: %s: \"duration\" must be seconds (0 or more); it ends at "
                    "its last key instead",
                    file_.c_str(), where.c_str());
                timeline.duration = last;
            } else if (last > timeline.duration + ActionInterval::kTimeEpsilon) {
                log("LayoutReader: %s: %s: keys after its end (%.3f s) are never reached",
                    file_.c_str(), where.c_str(), timeline.duration);
            }
        } else {
            timeline.duration = last;
        }
        out->push_back(std::move(timeline));
    }
    return true;
}

// On failure `out` may be partly filled; the caller must drop it, as readTimelines does with its
// local track.
bool LayoutReader::readTrack(const Json::Value& json, const std::string& where,
                             const Size& rootParentSize, TimelineTrack* out) {
    auto fail = [&](const std::string& problem) {
        log("LayoutReader: %s: %s: %s; skipped", file_.c_str(), where.c_str(), problem.c_str());
        return false;
    };
    if (!json.isObject() || !json["node"].isString() || !json["property"].isString())
        return fail("a track needs a \"node\" and a \"property\"");
    Node* node = lookupNode(json["node"].asString(), where);
    if (!node) return false;
    const std::string propertyName = json["property"].asString();
    const PropertyName* property = nullptr;
    for (const auto& p : kTimelineProperties)
        if (propertyName == p.name) property = &p;
    if (!property) return fail("unknown property \"" + propertyName + "\"");
    // applyKeyframe casts the node to Sprite without a check of its own and relies on this test.
    if (property->property == TimelineProperty::SpriteFrame && !dynamic_cast<Sprite*>(node))
        return fail("only sprites have sprite frames");
    const Json::Value& keys = json["keyframes"];
    if (!keys.isArray() || keys.empty()) return fail("a track needs \"keyframes\"");

    // Percentages become points once, with the parent's content size at this moment: "50%" in a
    // parent 400 wide is stored as 200 and does not follow a later resize. The root has no parent
    // yet, so it uses the size given to the read.
    const Size parentSize =
        node->getParent() ? node->getParent()->getContentSize() : rootParentSize;
    out->node = node;
    if (node != root_) out->retained = node;  // the root owns the manager: no cycle
    out->property = property->property;
    // One bad keyframe drops the whole track, since playing the rest would move the node along a
    // different path.
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const Json::Value& k = keys[i];
        TimelineKeyframe key;
        const std::string at = "keyframe " + std::to_string(i);
        if (!k.isObject() || !readTime(k["time"], &key.time))
            return fail(at + " needs a \"time\" in seconds (0 or more)");
        const Json::Value& v = k["value"];
        bool ok = false;
        switch (property->property) {
            case TimelineProperty::Position:
                ok = LayoutNodeProperties::parsePoint(v, parentSize, &key.vec);
                break;
            case TimelineProperty::Scale:
                ok = LayoutNodeProperties::parseScale(v, &key.vec);
                break;
            case TimelineProperty::Rotation:
                ok = v.isNumeric() && std::isfinite(v.asDouble());
                if (ok) key.number = v.asFloat();
                break;
            case TimelineProperty::Opacity:
                // Limited to whole numbers in 0..255 because the manager later casts the stored
                // float to a byte.
                ok = v.isInt() && v.asInt() >= 0 && v.asInt() <= 255;
                if (ok) key.number = static_cast<float>(v.asInt());
                break;
            case TimelineProperty::Visible:
                ok = v.isBool();
                if (ok) key.flag = v.asBool();
                break;
            case TimelineProperty::Color:
                ok = LayoutNodeProperties::parseColor3(v, &key.color);
                break;
            case TimelineProperty::SpriteFrame:
                ok = v.isString();
                if (ok) key.frame = v.asString();
                break;
        }
        if (!ok) return fail(at + " has a \"value\" that does not fit " + propertyName);
        // The easing and rate of a keyframe shape the stretch from it to the next one, so those of
        // the last keyframe have no effect. Without the key the default of TimelineKeyframe stays;
        // a value that is not a string matches no name and is refused.
        if (k.isMember("easing")) {
            const EasingName* easing = nullptr;
            for (const auto& e : kEasings)
                if (k["easing"].isString() && k["easing"].asString() == e.name) easing = &e;
            if (!easing) return fail(at + " has an unknown \"easing\"");
            key.easing = easing->easing;
        }
        if (k.isMember("rate")) {
            // Written as a negated comparison so that NaN fails too, as does a number so small
            // that it becomes 0 as a float.
            if (!k["rate"].isNumeric() || !(k["rate"].asFloat() > 0))
                return fail(at + ": \"rate\" must be a number above 0");
            key.rate = k["rate"].asFloat();
        }
        out->keyframes.push_back(key);
    }
    // applyTracks relies on time order. Of two keyframes at the same time it settles on the later
    // in the list, and the stable sort makes that the later in the file: with values 10 and 20
    // both at 1 s, 20 holds from there on.
    std::stable_sort(
        out->keyframes.begin(), out->keyframes.end(),
        [](const TimelineKeyframe& a, const TimelineKeyframe& b) { return a.time < b.time; });
    return true;
}

bool LayoutReader::readCallbackKey(const Json::Value& json, const std::string& where,
                                   TimelineCallbackKey* out) {
    if (!json.isObject() || !readTime(json["time"], &out->time) || !json["name"].isString() ||
        json["name"].asString().empty()) {
        log("LayoutReader: %s: %s needs a \"time\" and a \"name\"; skipped", file_.c_str(),
            where.c_str());
        return false;
    }
    out->name = json["name"].asString();
    // The root is passed to the handler unless "node" names another node. A name that is not found
    // is logged by lookupNode and the root stays the sender.
    out->sender = root_;
    if (json.isMember("node")) {
        Node* node = json["node"].isString() ? lookupNode(json["node"].asString(), where) : nullptr;
        if (node) out->sender = node;
    }
    // The root is left out because its schedule owns the manager, which owns this key; a reference
    // back would form a cycle and keep all three alive.
    if (out->sender != root_) out->retained = out->sender;
    std::string kind = json["target"].isString() ? json["target"].asString() : "owner";
    // Any other kind gives a null target and so no handler. The cast gives both branches of the
    // conditional the type `Ref*`.
    Ref* target = kind == "root" ? static_cast<Ref*>(root_) : kind == "owner" ? owner_ : nullptr;
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target);
    if (resolver) out->callback = resolver->onResolveMenuItemSelector(target, out->name.c_str());
    if (!out->callback)
        log("LayoutReader: %s: %s: no handler for \"%s\" in the %s; the key calls nothing",
            file_.c_str(), where.c_str(), out->name.c_str(), kind.c_str());
    // A key without a handler is kept: the manager skips its empty callback, but its time still
    // counts towards a duration taken from the last key.
    return true;
}

}  // namespace engine
