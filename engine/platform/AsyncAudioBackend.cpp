#include "engine/platform/AsyncAudioBackend.h"

#include <SDL.h>

#include <chrono>

namespace engine {

AsyncAudioBackend::AsyncAudioBackend(const SdlAudioBackend::Options& options) : m_Options(options) {}

AsyncAudioBackend::~AsyncAudioBackend() {
    if (m_Started) (void)device();
}

void AsyncAudioBackend::StartOpening() {
    if (m_Started) return;
    m_Started = true;
    m_Opening = std::async(std::launch::async, [options = m_Options] {
        SdlAudioBackend::OpenResult opened = SdlAudioBackend::TryOpen(options);
        // SDL keeps state (its error text) for every thread that calls it; one it did not create
        // has to free that itself before it ends.
        SDL_TLSCleanup();
        return opened;
    });
}

SdlAudioBackend* AsyncAudioBackend::device() {
    StartOpening();
    if (!m_Opening.valid()) return m_Device.get();
    SdlAudioBackend::OpenResult opened = m_Opening.get();
    // The worker logs nothing itself: the debug log belongs to the main thread.
    opened.Log();
    m_Device = std::move(opened.backend);
    if (m_Device) {
        for (const AudioClip& clip : m_Preloads) m_Device->Preload(clip);
    }
    m_Preloads.clear();
    m_Preloads.shrink_to_fit();
    return m_Device.get();
}

bool AsyncAudioBackend::isSettled() const {
    if (!m_Started) return false;
    return !m_Opening.valid() || m_Opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AsyncAudioBackend::Play(const AudioClip& clip, float volume) {
    if (SdlAudioBackend* d = device()) d->Play(clip, volume);
}

void AsyncAudioBackend::Preload(const AudioClip& clip) {
    if (!isSettled()) {
        m_Preloads.push_back(clip);
        return;
    }
    if (SdlAudioBackend* d = device()) d->Preload(clip);
}

}  // namespace engine
