#pragma once

#include "engine/scene/Node.h"

namespace desktop {

/// The desktop's stand-in for the phone's terms-of-use web view ("ShowWebViewAgreeHadler"): a
/// white page with the terms and their check box, in the window's middle (points 112..592 x
/// 380..760, the room the game's terms pop-up leaves for it), drawn above everything of the scene
/// it is put on. The box shows ticked with --agree, which is what "IsAgreeChecked" answers; like
/// the phone's view it takes no touches of the game's.
class AgreementView : public engine::Node {
public:
    /// The node name it goes by in the scene (tools and tests look for it).
    static constexpr const char* kNodeName = "hostAgreementView";

    /// A view whose box shows `ticked` (autoreleased).
    static AgreementView* create(bool ticked);

    /// Puts the view on the scene the player sees when `shown`, or takes it off; called every
    /// frame, so it follows scene changes.
    static void sync(bool shown, bool ticked);
    /// The view on the scene the player sees, or null.
    static AgreementView* find();

private:
    AgreementView() = default;
    void build(bool ticked);
};

}  // namespace desktop
