// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the game for play without a network, one build at a time, and never
// keeps a player on an old version. Every request goes to the network first,
// checked with the host past any cache; a kept copy answers only when the
// network does not. What is kept is one build's whole site, under a cache
// named by the build: the build writes its id and its files' hashes in
// below (cmake/web_worker.mjs), so that a new build is a new worker, which
// keeps all of its own files, each checked against its hash, before it takes
// over, and then deletes the caches of older builds. A new worker whose files
// cannot all be had, or do not match (the network lost midway, a host
// updated file by file), is given up, and the old build goes on playing whole.
"use strict";
const build = "@BUILD@";
// Each file of the site by its address, with the SHA-256 of its content.
const files = @FILES@;
const kept = `tarvina-${build}`;
// The page's own addresses, each answered offline by index.html.
const pages = new Set([new URL("./", self.location).href, new URL("index.html", self.location).href]);

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.entries(files).map(async ([file, hash]) => {
      const response = await fetch(new Request(file, { cache: "no-cache" }));
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      const got = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
      if (got !== hash) throw new Error(`${file} is not of this build`);
      return [file, response];
    }));
    const cache = await caches.open(kept);
    try {
      await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
    } catch (error) {
      await caches.delete(kept);
      throw error;
    }
  })());
  self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name !== kept && (name === "tarvina" || name.startsWith("tarvina-"))) await caches.delete(name);
  }
  await self.clients.claim();
})()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      return await fetch(request, { cache: "no-cache" });
    } catch (offline) {
      const url = new URL(request.url);
      url.search = "";
      url.hash = "";
      const cache = await caches.open(kept);
      const copy = await cache.match(pages.has(url.href) ? "index.html" : url.href);
      if (copy) return copy;
      throw offline;
    }
  })());
});
