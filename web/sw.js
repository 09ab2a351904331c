// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the game for play without a network, and never keeps a player on an
// old version: every request goes to the network first, checked with the host
// past any cache, and what the host answers is kept; the kept copy answers only
// when the network does not.
"use strict";
const kept = "tarvina";
// The whole site, kept when the worker is installed, so that the first visit
// already plays offline.
const site = ["./", "page.js", "start.js", "qtloader.js", "tarvina.js", "tarvina.wasm", "manifest.webmanifest", "cup.png",
  "cup-192.png", "cup-512.png", "licences/GPL-3.0-or-later.txt", "licences/OFL-1.1.txt",
  "licences/fonts-notice.txt"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kept).then((cache) =>
    cache.addAll(site.map((url) => new Request(url, { cache: "no-cache" })))));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kept);
    try {
      const response = await fetch(request, { cache: "no-cache" });
      if (response.ok) event.waitUntil(cache.put(request, response.clone()));
      return response;
    } catch (offline) {
      const copy = await cache.match(request, { ignoreSearch: true });
      if (copy) return copy;
      throw offline;
    }
  })());
});
