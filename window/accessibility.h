#pragma once

// Gives the amount boxes and the row pictures interfaces of their own for
// assistive technology (screen readers, on-screen keyboards, dictation): the
// boxes answer every text query at every offset and hand every write to the
// box as the user's edit; the pictures are images named after what they
// show. Must run before the first box or picture is made; safe to call again.
void installAccessibility();
