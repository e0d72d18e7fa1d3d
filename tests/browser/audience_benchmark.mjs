// Not a test: prints the live figures of the game with a full audience, the real game
// under Xvfb on 127.0.0.1 with the three seats' pages and 60 audience pages, all of them
// plain WebSocket clients of this script's own (each closes itself at the end, or after
// two minutes whatever happens):
// - a change of the table to every page: a key drawn as used on the screen to each of the
//   63 pages holding the table that shows it used (below zero: the page had it first);
// - a guess to its answer, every audience page guessing (wrong) every 5.5 s;
// - the game's CPU at the table while nobody moves, the 63 pages pinging every second;
// - the game's memory with them, above the same game without phones;
// - a spin's pace at the table with them, and without phones.
// Usage: node audience_benchmark.mjs GAME SCREEN_WATCH
import { connect } from 'node:net';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { GameHost, LETTERS, freePort, keySpot, sleep } from './game_host.mjs';
import { figures, idleShare, spinFigures, tableSpin, useWatch, watch } from './bench_tools.mjs';

const [game, watchProgram] = process.argv.slice(2);
useWatch(watchProgram);
const watchdog = setTimeout(() => {
  console.error('audience_benchmark: not done within 600 s');
  process.exit(1);
}, 600000);

const now = () => performance.timeOrigin + performance.now();

// A WebSocket client on a raw connection: the handshake with the game's Host and Origin,
// masked text frames out, text frames in with their arrival times.
class Client {
  constructor(address, onMessage) {
    const url = new URL(address);
    this.onMessage = onMessage;
    this.buffer = Buffer.alloc(0);
    this.open = false;
    this.socket = connect(Number(url.port), url.hostname);
    this.socket.on('error', () => {});
    this.socket.on('close', () => this.resolveOpen && this.resolveOpen(false));
    this.socket.on('data', (data) => this.take(data));
    this.socket.write(`GET /ws${url.pathname} HTTP/1.1\r\nHost: ${url.host}\r\nUpgrade: websocket\r\n` +
                      'Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n' +
                      `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nOrigin: ${url.origin}\r\n\r\n`);
    this.ping = setInterval(() => this.send({ t: 'ping' }), 1000);
    this.limit = setTimeout(() => this.close(), 120000);
    this.opened = new Promise((resolve) => { this.resolveOpen = resolve; });
  }
  take(data) {
    const at = now();
    this.buffer = Buffer.concat([this.buffer, data]);
    if (!this.open) {
      const end = this.buffer.indexOf('\r\n\r\n');
      if (end < 0)
        return;
      this.open = this.buffer.subarray(0, end).toString().startsWith('HTTP/1.1 101');
      this.buffer = this.buffer.subarray(end + 4);
      this.resolveOpen(this.open);
    }
    while (this.buffer.length >= 2) {
      let length = this.buffer[1] & 127, head = 2;
      if (length === 126) {
        if (this.buffer.length < 4)
          return;
        length = this.buffer.readUInt16BE(2);
        head = 4;
      }
      if (this.buffer.length < head + length)
        return;
      const opcode = this.buffer[0] & 15;
      const payload = this.buffer.subarray(head, head + length).toString();
      this.buffer = this.buffer.subarray(head + length);
      if (opcode === 1)
        this.onMessage(JSON.parse(payload), at);
    }
  }
  send(message) {
    if (!this.open)
      return;
    const payload = Buffer.from(JSON.stringify(message));
    const mask = randomBytes(4);
    const head = payload.length < 126 ? Buffer.from([0x81, 0x80 | payload.length])
      : Buffer.from([0x81, 0x80 | 126, payload.length >> 8, payload.length & 255]);
    for (let i = 0; i < payload.length; i++)
      payload[i] ^= mask[i % 4];
    this.socket.write(Buffer.concat([head, mask, payload]));
  }
  close() {
    clearInterval(this.ping);
    clearTimeout(this.limit);
    this.socket.destroy();
  }
}

// The game's resident memory, in MB.
const residentMb = (host) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${host.game.pid}/status`, 'utf8'))[1]) / 1024;

// The consonants typed after spins, in turn, so that each is one the table may take.
const CONSONANTS = 'nrstkmlwzpdcbg';
let picks = 0;
const pick = (host) => host.key(CONSONANTS[picks++ % CONSONANTS.length]);

// Spins at the table until the number asked for were timed; a consonant after each.
async function spins(host, count) {
  const timed = [];
  for (let i = 0; i < 3 * count && timed.length < count; i++) {
    const spin = await tableSpin(host);
    if (spin)
      timed.push(spin);
    await host.waitStill(600, 15000);
    await pick(host);
    await host.waitStill(2500, 15000);
  }
  return timed;
}

let host = new GameHost();
const clients = [];
try {
  console.log('The game with 60 of the audience and three seats, live, on 127.0.0.1 under Xvfb (' +
              new Date().toISOString() + ')');
  await host.start(game, []);
  await sleep(9500);
  await host.waitStill(1000, 20000);
  const alone = residentMb(host);
  console.log(`memory, no phones, at the table: ${alone.toFixed(1)} MB`);
  spinFigures('no phones', await spins(host, 3));
  host.stop();

  host = new GameHost();
  const port = await freePort();
  await host.start(game, ['--phones', '--listen', '127.0.0.1:' + port]);
  const addresses = await host.joinAddresses(join(host.work, 'join.png'));
  // Every page's arrivals of tables, and each audience page's guesses and answers.
  const arrivals = [];
  const answers = [];
  const open = (address, audience) => {
    const client = new Client(address, (m, at) => {
      if (m.t === 'table')
        client.tables.push({ at, used: m.used, message: m.message });
      else if (m.t === 'answer' && client.guessed) {
        answers.push(at - client.guessed);
        client.guessed = 0;
      }
    });
    client.tables = [];
    client.audience = audience;
    clients.push(client);
    return client.opened.then((ok) => {
      if (ok)
        client.send(audience ? { t: 'hello', name: '', id: randomBytes(16).toString('hex') } : { t: 'hello', name: '' });
      return ok;
    });
  };
  // One after another, as phones arrive: a crowd of handshakes at once from one address
  // would be the strangers' pool's to thin out.
  const opened = [];
  for (const s of [1, 2, 3])
    opened.push(await open(addresses[s], false));
  for (let i = 0; i < 60; i++)
    opened.push(await open(addresses.audience, true));
  console.log(`pages connected: ${opened.filter(Boolean).length} of 63`);
  await host.key('Return');
  await sleep(3000);
  await host.waitStill(1000, 20000);
  console.log(`memory, 3 seats and 60 of the audience connected: ${residentMb(host).toFixed(1)} MB, ` +
              `${(residentMb(host) - alone).toFixed(1)} MB above the game without phones`);
  const idle = await idleShare(host, 10);
  console.log(`idle CPU, 63 pages connected and pinging, nobody moving: ${(100 * idle).toFixed(2)} % of a core (10 s)`);

  // Guesses: every audience page, every 5.5 s, spread over the time.
  const guessing = setInterval(() => {
    for (const client of clients)
      if (client.audience && !client.guessed && Math.random() < 0.2) {
        client.guessed = now();
        client.send({ t: 'guess', text: 'nie wiem ' + Math.floor(Math.random() * 1000) });
      }
  }, 1100);

  // Spins at the table, each followed by a consonant typed there: the key drawn as used
  // on the screen, then the table that shows it used on every page.
  const spinsWith = [];
  for (let i = 0; i < 12 && arrivals.length < 6 * clients.length; i++) {
    const spin = await tableSpin(host);
    if (spin)
      spinsWith.push(spin);
    await host.waitStill(600, 15000);
    const seen = clients[0].tables[clients[0].tables.length - 1];
    if (!seen || seen.message !== 'Wybierz spółgłoskę')
      continue;
    const k = [...CONSONANTS].map((c) => LETTERS.indexOf(c.toUpperCase()) + 1).find((key) => seen.used[key - 1] === '0');
    if (!k)
      break;
    for (const client of clients)
      client.tables = [];
    const [x, y] = keySpot(k);
    const key = watch(host, ['frames', x - 13, y - 16, 26, 32, 1500, 8000]);
    await sleep(300);
    await host.press(x, y);
    host.xdo(['mousemove', '300', '150']);
    const [lit, used] = (await key).split(' ').map(Number);
    if (lit && used)
      for (const client of clients) {
        const got = client.tables.find((t) => t.used[k - 1] === '1');
        if (got)
          arrivals.push(got.at - used);
      }
    await host.waitStill(2500, 15000);
  }
  clearInterval(guessing);
  figures('a change of the table to every page: a key drawn used on the big screen, to each of 63 pages ' +
          '(below zero: the page had it first)', arrivals);
  figures('a guess to its answer', answers);
  spinFigures('3 seats and 60 of the audience connected', spinsWith);
} finally {
  for (const client of clients)
    client.close();
  host.stop();
  clearTimeout(watchdog);
}
