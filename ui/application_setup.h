#pragma once

namespace varnelo {

// Settings of the whole application, made once before the window is built:
// the Fusion style, whose buttons show their palette colour, and the gothic
// face as the default font, so that message boxes and list popups use the
// same face as the window and no second face is loaded.
void configure_application();

} // namespace varnelo
