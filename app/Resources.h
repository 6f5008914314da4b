#pragma once
// The program's sounds and pictures: files beside the executable or in the
// installed data folder (platform/media/ResourceFolder.h), loaded by
// name on first use and kept for the whole run.
#include "platform/media/BitmapImage.h"
#include "platform/media/SoundClip.h"

// A sound is tried once: a missing or unreadable file gives nullptr from then on.
platform::SoundClip* Bop();
platform::SoundClip* Whit();
platform::SoundClip* Zoum();
platform::SoundClip* Bip();

// A picture whose files gave nothing is tried again at the next call.
const platform::BitmapImage* IconApp_128();
const platform::BitmapImage* Lumafor_Logo_Lm();
const platform::BitmapImage* Lumafor_Logo_Dm();
