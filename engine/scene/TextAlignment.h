#pragma once

namespace engine {

/// Where lines of a label sit across its width.
enum class TextHAlignment { Left, Center, Right };
/// Where a label's text block sits in its box's height.
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
